#pragma once
// Runs engine-called game code so that an exception is logged (with what was being done) and
// the caller goes on: one failing component never stops the frame.
#include <exception>
#include <string>

#include "engine/base/Log.h"

namespace engine {

template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogException(std::string(what) + ": " + e.what());
  } catch (...) {
    LogException(std::string(what) + ": unknown exception");
  }
}

}  // namespace engine
