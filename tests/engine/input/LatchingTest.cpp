// Frame and physics-step latching of presses and releases.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Counts what Update, LateUpdate and FixedUpdate see of the Space key and of fingers.
class Reader : public Component {
 public:
  int updateDown = 0, updateUp = 0, lateDown = 0, lateUp = 0;
  bool heldInUpdate = false;
  int fixedDown = 0, fixedUp = 0, fixedSteps = 0;
  int fixedBegan = 0, fixedEnded = 0;
  int fixedMouseDown = 0;
  std::vector<TouchPhase> fixedPhases;

  void Update() override {
    updateDown += Input::GetKeyDown(KeyCode::Space);
    updateUp += Input::GetKeyUp(KeyCode::Space);
    heldInUpdate = Input::GetKey(KeyCode::Space);
  }
  void LateUpdate() override {
    lateDown += Input::GetKeyDown(KeyCode::Space);
    lateUp += Input::GetKeyUp(KeyCode::Space);
  }
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDown += Input::GetKeyDown(KeyCode::Space);
    fixedUp += Input::GetKeyUp(KeyCode::Space);
    fixedMouseDown += Input::GetMouseButtonDown(0);
    for (const Touch& t : Input::touches()) {
      fixedPhases.push_back(t.phase);
      fixedBegan += t.phase == TouchPhase::Began;
      fixedEnded += t.phase == TouchPhase::Ended;
    }
  }
  void ResetFrame() { updateDown = updateUp = lateDown = lateUp = 0; }
};

struct LatchingTest : ::testing::Test {
  TestHarness h;
  Reader* r = nullptr;
  void SetUp() override {
    Time::SetFixedDeltaTime(0.02f);
    r = &GameObject::Create("reader")->AddComponent<Reader>();
    h.Step();  // Start
  }
  // A frame that runs `steps` physics steps of 0.02 s.
  void Frame(int steps) { h.engine().Step(0.02 * steps); }
};

}  // namespace

TEST_F(LatchingTest, DownAndUpHoldForExactlyOneFrame) {
  h.KeyDown(KeyCode::Space);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "nothing is seen before the frame latches it";
  h.Step();
  EXPECT_EQ(r->updateDown, 1);
  EXPECT_EQ(r->lateDown, 1);
  EXPECT_TRUE(r->heldInUpdate);
  r->ResetFrame();
  h.Step(3);
  EXPECT_EQ(r->updateDown, 0);
  EXPECT_TRUE(r->heldInUpdate);

  h.KeyUp(KeyCode::Space);
  h.Step();
  EXPECT_EQ(r->updateUp, 1);
  EXPECT_EQ(r->lateUp, 1);
  EXPECT_FALSE(r->heldInUpdate);
  r->ResetFrame();
  h.Step();
  EXPECT_EQ(r->updateUp, 0);
}

TEST_F(LatchingTest, PressAndReleaseWithinOneFrameAreSeenInTwoFrames) {
  h.KeyDown(KeyCode::Space);
  h.KeyUp(KeyCode::Space);
  h.Step();
  EXPECT_EQ(r->updateDown, 1);
  EXPECT_EQ(r->updateUp, 0);
  EXPECT_TRUE(r->heldInUpdate);
  h.Step();
  EXPECT_EQ(r->updateDown, 1);
  EXPECT_EQ(r->updateUp, 1);
  EXPECT_FALSE(r->heldInUpdate);
}

// A physics-step reader sees each press and release in exactly one step, the first after the
// latch, whatever number of steps the following frames run.
TEST_F(LatchingTest, PhysicsStepReaderSeesEachPressOnce) {
  struct Case {
    const char* name;
    std::vector<int> stepsPerFrame;  // frames after the one that latched the press
    int frameOfFirstStep;            // index into stepsPerFrame of the first frame with a step
  };
  const Case cases[] = {
      {"one step each", {1, 1, 1}, 0},
      {"three steps", {3, 3}, 0},
      {"no step, then one", {0, 0, 1, 1}, 2},
      {"no step, then three", {0, 3, 0, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.KeyDown(KeyCode::Space);
    h.MouseDown(0, {10, 10});
    h.FingerDown(0, {50, 60});
    Frame(1);  // latches them; this frame's own step ran before the latch
    ASSERT_EQ(r->fixedDown, 0);
    ASSERT_EQ(r->fixedBegan, 0);
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
      const int before = r->fixedSteps;
      Frame(c.stepsPerFrame[i]);
      ASSERT_EQ(r->fixedSteps - before, c.stepsPerFrame[i]);
      const int expected = static_cast<int>(i) >= c.frameOfFirstStep ? 1 : 0;
      EXPECT_EQ(r->fixedDown, expected) << "after frame " << i;
      EXPECT_EQ(r->fixedMouseDown, expected) << "after frame " << i;
      EXPECT_EQ(r->fixedBegan, expected) << "after frame " << i;
    }
    // Release, then frames with no step, then three steps: one release, one Ended.
    h.KeyUp(KeyCode::Space);
    h.MouseUp(0);
    h.FingerUp(0);
    Frame(0);
    Frame(0);
    Frame(3);
    Frame(1);
    EXPECT_EQ(r->fixedUp, 1);
    EXPECT_EQ(r->fixedEnded, 1);
    EXPECT_EQ(r->fixedDown, 1);
    EXPECT_EQ(r->fixedBegan, 1);
    r->fixedDown = r->fixedUp = r->fixedBegan = r->fixedEnded = r->fixedMouseDown = 0;
    r->fixedPhases.clear();
  }
}

TEST_F(LatchingTest, PhysicsStepsShowATouchThatBeganAndEndedBetweenSteps) {
  h.FingerDown(3, {10, 10});
  Frame(0);
  h.FingerMove(3, {20, 10});
  Frame(0);
  h.FingerUp(3);
  Frame(0);
  Frame(0);
  EXPECT_TRUE(r->fixedPhases.empty());
  Frame(3);
  EXPECT_EQ(r->fixedPhases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}))
      << "Began in one step, Ended in the next; nothing after";
}

TEST_F(LatchingTest, TouchesInsideAStepMoveWithTheLatchedPosition) {
  h.FingerDown(0, {10, 10});
  Frame(1);
  Frame(1);  // Began
  h.FingerMove(0, {40, 10});
  Frame(0);
  Frame(2);  // Moved, then Stationary
  ASSERT_EQ(r->fixedPhases.size(), 3u);
  EXPECT_EQ(r->fixedPhases[1], TouchPhase::Moved);
  EXPECT_EQ(r->fixedPhases[2], TouchPhase::Stationary);
}
