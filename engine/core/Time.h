#pragma once
// Clocks.
// Game time advances by the frame's real time (at most maximumDeltaTime) times the time scale;
// unscaled time by real time. Physics steps consume game time: an accumulator of scaled time runs
// fixed steps (0.02 s unless set), at most as many per frame as fit in maximumDeltaTime of game
// time, so a time scale of 0 runs no step. Inside a physics step deltaTime() is the fixed step.
// Headless runs use virtual clocks for real time and the calendar date, so they are deterministic.
#include <cstdint>

namespace engine {

struct Time {
  static float deltaTime();          // scaled (the fixed step inside physics steps)
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float s);
  static float fixedUnscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float s);  // negative values are clamped to 0
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float s);
  static double time();               // game time since start-up (the step's time inside physics steps)
  static double unscaledTime();
  static double fixedTime();
  static double realtimeSinceStartup();
  static uint64_t frameCount();
  static bool inFixedTimeStep();
  // Calendar time, seconds since the Unix epoch (virtual in headless runs).
  static double NowUtcSeconds();
  // Offset of local time from UTC in seconds (0 in headless runs).
  static int LocalUtcOffsetSeconds();
};

}  // namespace engine
