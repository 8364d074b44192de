// Fingers: phases, deltas, ids, cancel.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

struct TouchTest : ::testing::Test {
  TestHarness h;
  // Looks a touch up by finger id, as its index can change when another finger lifts. Returns null
  // if no touch has the id. Tests call it again after every step rather than keep the pointer.
  const Touch* Find(int fingerId) {
    for (const Touch& t : Input::touches())
      if (t.fingerId == fingerId) return &t;
    return nullptr;
  }
};

void ExpectVec(Vector2 actual, Vector2 expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
}

}  // namespace

TEST_F(TouchTest, TwoFingersMovingAtOnceKeepTheirOwnPhasesAndDeltas) {
  // Red's thumb low on the screen, blue's high, both down in the same frame.
  h.FingerDown(100, {200, 300});
  // The large device ids 100 and 200 become finger ids 0 and 1, in the order the fingers landed.
  h.FingerDown(200, {500, 1000});
  h.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // Taken as copies, so they stay what they were in this frame.
  const Touch red = Input::GetTouch(0), blue = Input::GetTouch(1);
  EXPECT_EQ(red.fingerId, 0);
  EXPECT_EQ(blue.fingerId, 1);
  EXPECT_EQ(red.phase, TouchPhase::Began);
  EXPECT_EQ(blue.phase, TouchPhase::Began);
  ExpectVec(red.position, {200, 300});
  ExpectVec(blue.position, {500, 1000});

  // Both move in one frame, in opposite directions.
  h.FingerMove(200, {480, 1050});
  // The moves are sent in the reverse order of the presses, to show that each is matched by id.
  // Finger 0 goes from 200, 300 to 230, 290, a delta of 30, -10; finger 1 gets -20, 50.
  h.FingerMove(100, {230, 290});
  h.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Find(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(Find(1)->phase, TouchPhase::Moved);
  ExpectVec(Find(0)->deltaPosition, {30, -10});
  ExpectVec(Find(1)->deltaPosition, {-20, 50});
  ExpectVec(Find(0)->position, {230, 290});
  ExpectVec(Find(1)->position, {480, 1050});

  // Only blue moves: red is stationary with no delta.
  h.FingerMove(200, {470, 1060});
  h.Step();
  EXPECT_EQ(Find(0)->phase, TouchPhase::Stationary);
  ExpectVec(Find(0)->deltaPosition, {0, 0});
  EXPECT_EQ(Find(1)->phase, TouchPhase::Moved);
  ExpectVec(Find(1)->deltaPosition, {-10, 10});

  // Red lifts while blue moves on.
  h.FingerUp(100);
  h.FingerMove(200, {460, 1070});
  h.Step();
  EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(Find(1)->phase, TouchPhase::Moved);
  ExpectVec(Find(1)->deltaPosition, {-10, 10});
  // The ended finger is gone one frame after it was reported. The other one moves to index 0 but
  // keeps finger id 1.
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(TouchTest, TheLowestFreeIdIsReused) {
  h.FingerDown(7, {10, 10});
  h.FingerDown(8, {20, 20});
  h.Step();
  h.FingerUp(7);
  h.Step();  // finger 0 reports Ended in this frame and still holds its id
  EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
  // Lands after the frame that reported Ended, so id 0 is free again, although id 1 is still in
  // use.
  h.FingerDown(9, {30, 30});
  h.Step();
  ASSERT_NE(Find(0), nullptr);
  EXPECT_EQ(Find(0)->phase, TouchPhase::Began) << "the new finger takes id 0 once the old one is gone";
  ExpectVec(Find(0)->position, {30, 30});
  EXPECT_EQ(Find(1)->phase, TouchPhase::Stationary);

  // A finger landing in the frame another one ends in cannot take the id still reported.
  h.FingerUp(8);
  // Id 0 is held by the finger that landed before and id 1 is still reported as Ended, so the new
  // finger gets 2.
  h.FingerDown(10, {40, 40});
  h.Step();
  EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
  ASSERT_NE(Find(2), nullptr);
  EXPECT_EQ(Find(2)->phase, TouchPhase::Began);
}

TEST_F(TouchTest, DownAndUpInOneFrameGiveBeganThenEnded) {
  h.FingerDown(0, {100, 100});
  // Calls the injector directly to lift the finger at a position of its own, 10 pixels to the
  // right of where it landed.
  InputInjector::FingerUp(0, Vector2(110, 100));
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The lift was kept back for this frame, since a touch has one phase per frame and Began would
  // otherwise be lost. The delta is 110 - 100 = 10.
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  ExpectVec(Input::GetTouch(0).position, {110, 100});
  ExpectVec(Input::GetTouch(0).deltaPosition, {10, 0});
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, CancelEndsTheFingerWithCanceled) {
  h.FingerDown(0, {100, 100});
  h.Step();
  // A cancelled finger is reported for one frame like a lifted one, but with its own phase, so
  // that game code can tell an aborted touch from a real lift.
  h.FingerCancel(0);
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  h.FingerMove(0, {1, 1});  // moves of a finger that is gone are dropped
  h.FingerUp(0);
  h.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, ASecondDownOfAFingerStillDownEndsTheOldOneFirst) {
  h.FingerDown(4, {100, 100});
  h.Step();
  h.FingerDown(4, {300, 300});  // its lift was lost
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  ExpectVec(Input::GetTouch(0).position, {100, 100});
  // The new press waits a frame while the old touch is reported as Ended at its last position,
  // 100, 100. Game code therefore sees a complete touch before the next one begins.
  h.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  ExpectVec(Input::GetTouch(0).position, {300, 300});
}

TEST_F(TouchTest, QuickTapsAtOnePlaceCountUp) {
  h.Tap(0, {100, 100});
  EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
  // 2 pixels across and 1 up from the first tap is near enough to belong to the same series, so a
  // small shift of the finger does not reset the count.
  h.Tap(0, {102, 101});
  EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
  h.Tap(0, {600, 900});  // elsewhere: a new series
  EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(TouchTest, GetTouchOutOfRangeLogsAndGivesADefault) {
  // No finger is down, so any index is out of range. The default touch has finger id 0, which a
  // real finger can also have, so callers should check touchCount and not the id.
  Touch t = Input::GetTouch(3);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_TRUE(h.HasLog(LogType::Error, "GetTouch"));
}
