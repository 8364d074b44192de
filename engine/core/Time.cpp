/*
 * Reads and adjusts the current engine's TimeState. The same getters serve frame code and physics
 * steps: while inFixedStep is set, the deltas and time() switch to their fixed-step values.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
Engine::TimeState& T() { return Engine::Current().timeState(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  if (s > 0.0001f) T().fixedDeltaTime = s;
}
// Real time that one step covers: a 0.02 step at scale 0.5 gives 0.04. At scale 0 the plain step
// is returned, avoiding a division by zero.
float Time::fixedUnscaledDeltaTime() {
  return T().timeScale > 0 ? T().fixedDeltaTime / T().timeScale : T().fixedDeltaTime;
}
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float s) { T().timeScale = std::max(0.0f, s); }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
// Never below the current fixed step, so that a frame can hold at least one.
void Time::SetMaximumDeltaTime(float s) { T().maximumDeltaTime = std::max(s, T().fixedDeltaTime); }
double Time::time() { return T().inFixedStep ? T().fixedTime : T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::fixedTime() { return T().fixedTime; }
double Time::realtimeSinceStartup() { return T().realtime; }
uint64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
double Time::NowUtcSeconds() { return T().utcNow; }
int Time::LocalUtcOffsetSeconds() { return 0; }

}  // namespace engine
