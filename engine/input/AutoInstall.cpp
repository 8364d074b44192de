// Every engine context reads input from its start.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace {
struct AutoInstall {
  AutoInstall() {
    engine::Engine::AddContextInitializer([](engine::Engine&) { engine::Input::Install(); });
  }
} g_autoInstall;
}  // namespace
