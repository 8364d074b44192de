/*
 * Runs the HTTP and preference services under a live Engine rather than on their own. The request
 * test steps frames by hand until the reply has been delivered, and the preference test writes
 * under one Engine and reads under a second, with the private directory set before either exists.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Services.h"
#include "engine/store/Files.h"
#include "engine/store/PrefStore.h"

using namespace engine;

namespace {
std::string TempDir() {
  char tmpl[] = "/tmp/ludo-runtime-XXXXXX";
  char* d = mkdtemp(tmpl);
  return d ? d : "/tmp";
}
}  // namespace

TEST(RuntimeServices, HttpCompletesThroughTheFrameLoop) {
  httplib::Server server;
  server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("fine", "text/plain"); });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  Engine engine;
  int calls = 0;
  std::string body;
  auto req = Http().Send(HttpRequestDesc::Get("http://127.0.0.1:" + std::to_string(port) + "/ok"));
  req->onComplete = [&](HttpRequest& r) {
    ++calls;
    body = r.text();
  };
  // The time limit turns a reply that does not arrive into failed expectations instead of an
  // endless loop.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!req->isDone() && std::chrono::steady_clock::now() < until) {
    engine.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The thread stays inside listen_after_bind until the server is stopped, so joining first would
  // wait forever.
  server.stop();
  t.join();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(body, "fine");
}

TEST(RuntimeServices, PreferencesLiveInThePrivateDirectoryAcrossContexts) {
  std::string dir = TempDir();
  Files::SetPrivateDir(dir);
  {
    Engine engine;
    Prefs().SetInt("accensioni", 3);
    Prefs().Save();
  }
  {
    Engine engine;
    EXPECT_EQ(Prefs().GetInt("accensioni"), 3);
  }
  EXPECT_TRUE(Files::Exists(Files::Join(dir, "prefs.sqlite")));
}
