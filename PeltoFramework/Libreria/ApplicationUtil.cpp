/*
 * Answers one connectivity question through a callback, by way of a coroutine that waits on a
 * single HEAD request, and hands two device calls straight to the engine.
 */
#include "PeltoFramework/Libreria/ApplicationUtil.h"

#include <exception>
#include <memory>
#include <string>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Services.h"
#include "engine/store/Settings.h"

namespace Quorvane::Shared::Utils {

void ApplicationUtil::CheckInternetConnection(std::function<void(bool)> callback) {
  try {
    // The callback is copied into the coroutine, not moved, because the catch block still needs it
    // to report false when starting fails.
    ThreadUtil::StartCoroutine(CheckInternetConnectionCo(callback));
  } catch (const std::exception& e) {
    Log::Exception(e);
    if (callback) callback(false);
  }
}

engine::Routine ApplicationUtil::CheckInternetConnectionCo(std::function<void(bool)> callback) {
  const std::string url = engine::Settings::Get(kProbeSetting);
  bool connesso = false;
  // Without an address no request is sent and the callback gets false straight away.
  if (!url.empty()) {
    engine::HttpRequestDesc desc = engine::HttpRequestDesc::Head(url);
    desc.timeoutSeconds = kProbeTimeoutSeconds;
    std::shared_ptr<engine::HttpRequest> richiesta = engine::Http().Send(std::move(desc));
    engine::WaitUntil completata = engine::WaitFor(richiesta);  // named: the compiler mishandles such temporaries
    co_await completata;
    // A completed request is not enough: an answer of 204, for example, still reports false.
    connesso = richiesta->result() == engine::HttpRequest::Result::Success && richiesta->responseCode() == 200;
  }
  if (callback) callback(connesso);
}

int ApplicationUtil::GetAndroidSDKVersion() { return engine::Device::SdkLevel(); }

void ApplicationUtil::SafeQuit() { engine::Device::MoveTaskToBack(); }

}  // namespace Quorvane::Shared::Utils
