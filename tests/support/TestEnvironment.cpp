// Linked into every test program: the environment a test needs, whoever starts it (ctest, a
// debugger, a developer's shell).
#include <cstdlib>

#include "engine/base/LeakSuppressions.h"

namespace {
struct TestEnvironment {
  TestEnvironment() {
    // No display and no sound card: SDL's dummy drivers. A developer may still override them.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Tests speak HTTP only to loopback peers of their own: never through the machine's proxy.
    setenv("no_proxy", "*", 1);
    setenv("NO_PROXY", "*", 1);
#ifdef LUDO_TEST_ASSETS
    setenv("LUDO_ASSETS", LUDO_TEST_ASSETS, 0);
#endif
  }
} g_environment;
}  // namespace
