#pragma once
// A collector or configuration server on 127.0.0.1 (ephemeral port), run on its own thread, and a
// frame loop that waits on a real deadline for work that other threads complete.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/TestHarness.h"

class LoopbackServer {
 public:
  using Clock = std::chrono::steady_clock;

  // One request per connection, so that stopping never waits on an idle kept-alive connection.
  LoopbackServer() { server.set_keep_alive_max_count(1); }
  ~LoopbackServer() { Stop(); }

  bool Start() {
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    thread = std::thread([this] { server.listen_after_bind(); });
    const auto until = Clock::now() + std::chrono::seconds(3);
    while (!server.is_running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server.is_running();
  }
  void Stop() {
    server.stop();
    if (thread.joinable()) thread.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }

  httplib::Server server;
  std::thread thread;
  int port = 0;
};

// Steps frames until pred() holds or `realSeconds` of wall time passed.
inline bool StepUntil(engine::TestHarness& h, const std::function<bool()>& pred, double realSeconds = 5) {
  const auto until = LoopbackServer::Clock::now() + std::chrono::duration<double>(realSeconds);
  while (!pred()) {
    if (LoopbackServer::Clock::now() > until) return false;
    h.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
