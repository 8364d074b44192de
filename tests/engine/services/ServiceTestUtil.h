#pragma once
// Shared helpers of the service tests: stepping frames until work done on a service's own thread
// has come back through the main-thread queue.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/testing/TestHarness.h"

namespace servicetest {

// Steps frames (virtual time) until `done` holds, for at most `realSeconds` of wall time: the
// background side of a service runs on real time.
inline bool PumpUntil(engine::TestHarness& h, const std::function<bool()>& done, double realSeconds = 5) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    h.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace servicetest
