/*
 * Tests the harness that other engine tests run on: it steps an engine frame by frame on a
 * simulated clock, so a second of game time needs no real waiting. The tests drive it through
 * Step, RunFor, RunUntil, Tap, Drag and Pause, then read the results from engine statics such as
 * Time and Files or from small probe components. Work and log lines from other threads are checked
 * after a further Step, once the thread has been joined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Records the phase and position of finger 0 in every Update.
class FingerLog : public Component {
 public:
  std::vector<TouchPhase> phases;
  // Filled together with `phases`, so the same index in both means the same touch in the same
  // frame.
  std::vector<Vector2> positions;
  void Update() override {
    for (const Touch& t : Input::touches()) {
      phases.push_back(t.phase);
      positions.push_back(t.position);
    }
  }
};

}  // namespace

TEST(TestHarnessTest, RunUntilStopsAtTheSimulatedLimit) {
  TestHarness h;
  const uint64_t frames = Time::frameCount();
  EXPECT_FALSE(h.RunUntil([] { return false; }, 1.0));
  // One simulated second at the default frame time of 1/60 s is 60 frames.
  EXPECT_EQ(Time::frameCount() - frames, 60u);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-9);

  int calls = 0;
  // The condition is false on calls 1 to 3, each followed by a frame, and true on call 4, so 3
  // frames are added to the 60.
  EXPECT_TRUE(h.RunUntil([&] { return ++calls > 3; }, 10.0));
  EXPECT_EQ(Time::frameCount() - frames, 63u) << "checked before each frame";
  EXPECT_TRUE(h.RunUntil([] { return true; }, 0.0)) << "already true: no frame needed";
}

TEST(TestHarnessTest, FixedFrameTimeAndVirtualClocks) {
  TestHarness h{HarnessOptions{.frameSeconds = 0.05}};
  const double calendar = Time::NowUtcSeconds();
  h.RunFor(2.0);
  // 2.0 s at 0.05 s a frame is 40 frames.
  EXPECT_EQ(Time::frameCount(), 40u);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
  EXPECT_NEAR(Time::NowUtcSeconds() - calendar, 2.0, 1e-4) << "the calendar moves with the frames";
}

TEST(TestHarnessTest, AdvanceCalendarMovesOnlyTheDate) {
  TestHarness h;
  const double calendar = Time::NowUtcSeconds();
  const double real = Time::realtimeSinceStartup();
  // Moves the date by three days, 259200 s, without running a frame, so the realtime clock and the
  // frame count must stay put.
  h.AdvanceCalendar(3 * 86400.0);
  EXPECT_DOUBLE_EQ(Time::NowUtcSeconds(), calendar + 3 * 86400.0);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), real);
  EXPECT_EQ(Time::frameCount(), 0u);
}

TEST(TestHarnessTest, WorkPostedFromAThreadRunsAtTheNextFrameInOrder) {
  TestHarness h;
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  Engine& e = h.engine();
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i)
      e.PostToMainThread([&order, &ranOn, i] {
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
  });
  // Joining first guarantees that all 50 tasks are queued before the single Step that must run
  // them.
  worker.join();
  EXPECT_TRUE(order.empty()) << "nothing runs before the next frame";
  h.Step();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(TestHarnessTest, OwnsATemporaryPrivateFolder) {
  std::string dir;
  {
    TestHarness h;
    // Copied to a variable outside the scope, so the path can still be checked once the harness is
    // gone.
    dir = h.dataDir();
    EXPECT_EQ(dir.rfind("/tmp/", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(Files::PrivateDir(), dir);
    ASSERT_TRUE(Files::WriteAtomic(Files::Join(dir, "save.json"), "{}"));
    // Created while the first harness is alive, so the two folders must differ at the same moment.
    TestHarness inner;
    EXPECT_NE(inner.dataDir(), dir) << "each harness has its own folder";
  }
  EXPECT_FALSE(std::filesystem::exists(dir)) << "removed with the harness";
}

TEST(TestHarnessTest, CapturesLogLinesFromEveryThread) {
  TestHarness h;
  LogWarning("careful");
  EXPECT_TRUE(h.HasLog("careful"));
  EXPECT_TRUE(h.HasLog(LogType::Warning, "care"));
  EXPECT_FALSE(h.HasLog(LogType::Error, "careful"));
  h.ClearLogs();
  EXPECT_FALSE(h.HasLog("careful"));
  std::thread([] { LogError("from a worker"); }).join();
  // The worker's line is looked for only after another frame, whereas the warning logged on this
  // thread was found without one.
  h.Step();
  EXPECT_TRUE(h.HasLog(LogType::Error, "from a worker"));
}

TEST(TestHarnessTest, TapAndDragDriveRealTouches) {
  TestHarness h;
  auto& log = GameObject::Create("log")->AddComponent<FingerLog>();
  h.Step();
  // Tap runs its own frames: both phases are logged with no Step from the test.
  h.Tap(0, {100, 100});
  EXPECT_EQ(log.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));

  log.phases.clear();
  log.positions.clear();
  h.Drag(0, {0, 0}, {100, 50}, 4.0 / 60);
  // 4.0 / 60 s makes four moving frames, plus one for Began and one for Ended. Index 2 is the
  // second of the four moves, halfway along, hence (50, 25).
  ASSERT_EQ(log.phases.size(), 6u);
  EXPECT_EQ(log.phases.front(), TouchPhase::Began);
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(log.phases[i], TouchPhase::Moved);
  EXPECT_EQ(log.phases.back(), TouchPhase::Ended);
  EXPECT_FLOAT_EQ(log.positions[2].x, 50);
  EXPECT_FLOAT_EQ(log.positions[2].y, 25);
  EXPECT_FLOAT_EQ(log.positions.back().x, 100);
}

TEST(TestHarnessTest, PauseAndResumeReachComponents) {
  struct Probe : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p); }
  };
  TestHarness h;
  auto& p = GameObject::Create("p")->AddComponent<Probe>();
  h.Pause();
  EXPECT_TRUE(h.engine().applicationPaused());
  h.Resume();
  // Each change must arrive exactly once and in order: true for the pause, false for the resume.
  EXPECT_EQ(p.seen, (std::vector<bool>{true, false}));
}
