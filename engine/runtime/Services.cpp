/*
 * Ties the HTTP client and the preference store to the current engine context, which hands out its
 * own instance of each wrapper.
 */
#include "engine/runtime/Services.h"
#include "engine/core/ExecutionOrder.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Files.h"
#include "engine/store/PrefStore.h"

namespace engine {

namespace {
struct HttpService {
  HttpClient client;
  uint64_t hook = 0;
  HttpService() {
    // The hook captures this, so the wrapper must keep its address while the hook is registered.
    hook = Engine::Current().AddHook(Phase::FrameStart, order::kServicesPoll, [this] { client.Poll(); });
  }
  // The hook list is owned by the same context and cleared before services go.
};

struct PrefsService {
  PrefStore store;
  PrefsService() {
    std::string dir = Files::PrivateDir();
    std::string error;
    Files::CreateDirectories(dir, &error);
    // A failed open is logged and not thrown, so Prefs() still returns a store.
    if (!store.Open(Files::Join(dir, "prefs.sqlite"), &error))
      LogError("Preferences: cannot open the store (" + error + "); values are kept in memory only");
  }
  ~PrefsService() { store.Close(); }
};
}  // namespace

HttpClient& Http() { return Engine::Current().Service<HttpService>().client; }
PrefStore& Prefs() { return Engine::Current().Service<PrefsService>().store; }

}  // namespace engine
