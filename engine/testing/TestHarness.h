#pragma once
// The headless simulation harness: a fresh engine context per test, stepped with a fixed frame
// time on virtual clocks, with synthetic fingers, mouse and keys, and the engine log captured.
//
//   engine::TestHarness h;
//   auto* go = engine::GameObject::Create("pad");
//   h.Tap(0, {100, 200});
//   EXPECT_TRUE(h.RunUntil([&] { return done; }, 5.0));
//
// The harness owns a temporary private data folder (made under /tmp, removed afterwards) and
// points engine::Files at it; when it ends, engine::Settings forgets every override and file
// value (the settings are process-wide). Work that other threads post with Engine::PostToMainThread runs at
// the start of the next Step, in posting order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct HarnessOptions {
  double frameSeconds = 1.0 / 60;
  uint32_t seed = 0x5EED;
  int screenWidth = 720;
  int screenHeight = 1280;
  bool echoLog = true;  // also echo log lines to standard error
};

class TestHarness {
 public:
  explicit TestHarness(HarnessOptions options = {});
  ~TestHarness();
  TestHarness(const TestHarness&) = delete;
  TestHarness& operator=(const TestHarness&) = delete;

  Engine& engine() { return *engine_; }
  const std::string& dataDir() const { return dataDir_; }
  double frameSeconds() const { return options_.frameSeconds; }

  void Step(int frames = 1);
  void RunFor(double seconds);  // whole frames, rounded to the nearest
  // Steps until pred() is true (checked before each frame); false once maxSimSeconds of
  // simulated time passed without it.
  bool RunUntil(const std::function<bool()>& pred, double maxSimSeconds);

  // Fingers (ids as InputInjector takes them; pixels, y from the bottom). The plain calls only
  // queue the event: the next Step latches it.
  void FingerDown(long long id, Vector2 px);
  void FingerMove(long long id, Vector2 px);
  void FingerUp(long long id);
  void FingerCancel(long long id);
  // Down, one frame, up, one frame: when it returns the release has been seen.
  void Tap(long long id, Vector2 px);
  // Down at `from`, one frame, then moves toward `to` over `seconds` (one move per frame),
  // then up at `to` and one frame.
  void Drag(long long id, Vector2 from, Vector2 to, double seconds);

  void MouseMove(Vector2 px);
  void MouseDown(int button, Vector2 px);
  void MouseUp(int button);
  void Click(int button, Vector2 px);  // down, one frame, up, one frame
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void PressKey(KeyCode key);  // down, one frame, up, one frame

  void Pause();   // the application goes to the background
  void Resume();

  // Moves the calendar (Time::NowUtcSeconds) forward without running frames.
  void AdvanceCalendar(double seconds);

  // Log lines written since the harness started (or since ClearLogs).
  const std::vector<LogMessage>& logs() const { return logs_; }
  bool HasLog(std::string_view substring) const;
  bool HasLog(LogType type, std::string_view substring) const;
  void ClearLogs() { logs_.clear(); }

 private:
  HarnessOptions options_;
  std::string dataDir_;
  std::unique_ptr<Engine> engine_;
  std::vector<LogMessage> logs_;
  uint64_t logListener_ = 0;
};

}  // namespace engine
