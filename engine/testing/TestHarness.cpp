/*
 * Runs an Engine without a display for a test, with its files and log redirected to the harness.
 * The constructor sets up the folder and the log listener before the Engine, and the destructor
 * takes them down after it. Input calls pass to InputInjector; the compound gestures put a Step
 * between events so that press and release fall in different frames. Every frame has the same
 * fixed length. The private folder and the log echo are set for the whole process, so two
 * harnesses must not overlap.
 */
#include "engine/testing/TestHarness.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"

namespace engine {

namespace {

std::string MakeTempDir() {
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/ludo-test-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("TestHarness: mkdtemp");
    std::abort();
  }
  return pattern;
}

}  // namespace

TestHarness::TestHarness(HarnessOptions options) : options_(options), dataDir_(MakeTempDir()) {
  // Written as a negated test so that NaN is replaced too, along with zero and negative lengths.
  // RunFor and Drag divide by this value.
  if (!(options_.frameSeconds > 0)) options_.frameSeconds = 1.0 / 60;
  Files::SetPrivateDir(dataDir_);
  Logger::SetEchoToStderr(options_.echoLog);
  // Registered before the Engine is built, so lines logged during its construction are captured as
  // well.
  logListener_ = Logger::AddListener([this](const LogMessage& m) { logs_.push_back(m); });

  EngineOptions eo;
  eo.headless = true;
  eo.seed = options_.seed;
  eo.dataDir = dataDir_;
  engine_ = std::make_unique<Engine>(eo);
  Screen::SetSize(options_.screenWidth, options_.screenHeight);
  Input::Install();
}

TestHarness::~TestHarness() {
  engine_.reset();  // components may still log or write files while they are destroyed
  // The listener holds `this` and appends to logs_, so it must be removed before the members are
  // destroyed.
  Logger::RemoveListener(logListener_);
  Logger::SetEchoToStderr(true);
  Files::SetPrivateDir("");
  Settings::Reset();  // overrides a test set do not leak into the next one
  std::error_code ec;
  // The error_code form reports a failed removal without throwing, which would end the program
  // inside a destructor; the folder then simply stays behind.
  std::filesystem::remove_all(dataDir_, ec);
}

void TestHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(options_.frameSeconds);
}

void TestHarness::RunFor(double seconds) {
  // At 1/60 s per frame, 0.02 s is 1.2 frames and runs one; less than half a frame runs none.
  const long long frames = std::llround(seconds / options_.frameSeconds);
  for (long long i = 0; i < frames; ++i) engine_->Step(options_.frameSeconds);
}

bool TestHarness::RunUntil(const std::function<bool()>& pred, double maxSimSeconds) {
  return engine_->RunUntil(pred, maxSimSeconds, options_.frameSeconds);
}

void TestHarness::FingerDown(long long id, Vector2 px) { InputInjector::FingerDown(id, px); }
void TestHarness::FingerMove(long long id, Vector2 px) { InputInjector::FingerMove(id, px); }
void TestHarness::FingerUp(long long id) { InputInjector::FingerUp(id); }
void TestHarness::FingerCancel(long long id) { InputInjector::FingerCancel(id); }

void TestHarness::Tap(long long id, Vector2 px) {
  InputInjector::FingerDown(id, px);
  Step();
  InputInjector::FingerUp(id, px);
  Step();
}

void TestHarness::Drag(long long id, Vector2 from, Vector2 to, double seconds) {
  InputInjector::FingerDown(id, from);
  Step();
  // At least one move is made, so a drag of zero seconds still reaches `to`. At 1/60 s per frame,
  // 0.1 s gives 6 moves with t from 1/6 to 1, and 8 frames in all with those for the press and the
  // release.
  const long long frames = std::max(1LL, std::llround(seconds / options_.frameSeconds));
  for (long long i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    InputInjector::FingerMove(id, from + (to - from) * t);
    Step();
  }
  InputInjector::FingerUp(id, to);
  Step();
}

void TestHarness::MouseMove(Vector2 px) { InputInjector::MouseMove(px); }
void TestHarness::MouseDown(int button, Vector2 px) {
  // The injector's MouseDown takes no position, so the pointer has to be moved first.
  InputInjector::MouseMove(px);
  InputInjector::MouseDown(button);
}
void TestHarness::MouseUp(int button) { InputInjector::MouseUp(button); }
void TestHarness::Click(int button, Vector2 px) {
  MouseDown(button, px);
  Step();
  InputInjector::MouseUp(button);
  Step();
}
void TestHarness::KeyDown(KeyCode key) { InputInjector::KeyDown(key); }
void TestHarness::KeyUp(KeyCode key) { InputInjector::KeyUp(key); }
void TestHarness::PressKey(KeyCode key) {
  InputInjector::KeyDown(key);
  Step();
  InputInjector::KeyUp(key);
  Step();
}

void TestHarness::Pause() { engine_->SetApplicationPaused(true); }
void TestHarness::Resume() { engine_->SetApplicationPaused(false); }

// Changes only the calendar value; no frame runs.
void TestHarness::AdvanceCalendar(double seconds) { engine_->timeState().utcNow += seconds; }

bool TestHarness::HasLog(std::string_view s) const {
  // Matches part of a message, case-sensitively; an empty text matches as soon as one line was
  // captured.
  for (const auto& m : logs_)
    if (m.message.find(s) != std::string::npos) return true;
  return false;
}

bool TestHarness::HasLog(LogType type, std::string_view s) const {
  for (const auto& m : logs_)
    if (m.type == type && m.message.find(s) != std::string::npos) return true;
  return false;
}

}  // namespace engine
