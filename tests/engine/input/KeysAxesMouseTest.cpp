// Keys, axes, mouse and text.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// At 0.1 s a frame the axes below move by 0.3 a frame, a rate of 3 per second.
struct InputTest : ::testing::Test {
  TestHarness h{HarnessOptions{.frameSeconds = 0.1}};
};

}  // namespace

TEST_F(InputTest, HorizontalMovesTowardTheKeyAndBackToRest) {
  h.KeyDown(KeyCode::RightArrow);
  // Three frames of 0.3 reach 0.9, and the fourth is clamped to 1.0 instead of reaching 1.2. The
  // raw axis jumps to 1 in the first frame.
  const float rising[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
  for (float expected : rising) {
    h.Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), expected, 1e-5);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  }
  h.KeyUp(KeyCode::RightArrow);
  // Going back down from 1.0, the last step from 0.1 stops at 0 and must not overshoot to -0.2.
  const float falling[] = {0.7f, 0.4f, 0.1f, 0.0f};
  for (float expected : falling) {
    h.Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), expected, 1e-5);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  }
}

TEST_F(InputTest, ReversingSnapsThroughZero) {
  h.KeyDown(KeyCode::D);
  h.Step(2);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-5);
  // The release and the opposite press arrive in the same frame. The axis drops from 0.6 to 0 and
  // then moves by 0.3 to -0.3; without the snap it would read 0.3.
  h.KeyUp(KeyCode::D);
  h.KeyDown(KeyCode::A);
  h.Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5) << "from 0, not from 0.6";
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputTest, VerticalAndOpposingKeys) {
  h.KeyDown(KeyCode::W);
  h.Step();
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5);
  h.KeyDown(KeyCode::DownArrow);  // both directions held: at rest
  h.Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  // With both directions held the raw value is 0, so the smoothed axis falls back by one step,
  // from 0.3 to 0.
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.0f, 1e-5);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, AnUnknownAxisLogsOneErrorAndGivesZero) {
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
  int errors = 0;
  // Both calls above fail on the same name, but the error may be logged once only, so code that
  // reads a wrong axis every frame does not flood the log.
  for (const auto& m : h.logs()) errors += m.type == LogType::Error && m.message.find("Jump") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(InputTest, BackButtonIsEscapeAndAnyKeyCoversMouseButtons) {
  h.KeyDown(KeyCode::Escape);
  h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_TRUE(Input::anyKey());
  h.KeyUp(KeyCode::Escape);
  h.Step();
  EXPECT_FALSE(Input::anyKey());
  // No key is held at this point, so the anyKeyDown check below can be satisfied by the mouse
  // button alone.
  h.MouseDown(1, {5, 5});
  h.Step();
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(7)) << "no such button";
}

TEST_F(InputTest, MouseButtonsPositionAndScroll) {
  EXPECT_FALSE(Input::mousePresent()) << "a headless run has no mouse until one is used";
  h.MouseDown(0, {120, 340});
  // Two scrolls before one frame are added up, 2 + 1 = 3. The next frame has none and reads 0.
  InputInjector::Scroll({0, 2});
  InputInjector::Scroll({0, 1});
  h.Step();
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 120);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 340);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 3);
  h.MouseMove({130, 350});
  h.MouseUp(0);
  h.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 130);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0) << "scrolling is per frame";
  EXPECT_EQ(Input::touchCount(), 0) << "the mouse makes no touches";
}

TEST_F(InputTest, TextIsCollectedPerFrame) {
  // Text and the Backspace press share one string in order of arrival: "ci", "ao", then the \b
  // character. The following frame starts with an empty string.
  InputInjector::Text("ci");
  InputInjector::Text("ao");
  h.KeyDown(KeyCode::Backspace);
  h.Step();
  EXPECT_EQ(Input::inputString(), "ciao\b");
  h.Step();
  EXPECT_EQ(Input::inputString(), "");
}

TEST(KeyCodeTest, NamesRoundTrip) {
  // A sample of letters, digits, arrows, function keys, modifiers and the keypad, each turned into
  // its name and back.
  for (KeyCode k : {KeyCode::Escape, KeyCode::A, KeyCode::Z, KeyCode::Alpha0, KeyCode::UpArrow, KeyCode::F12,
                    KeyCode::LeftShift, KeyCode::Keypad9}) {
    auto back = KeyCodeFromName(KeyCodeName(k));
    // Must be an ASSERT, as reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(back.has_value()) << KeyCodeName(k);
    EXPECT_EQ(*back, k);
  }
  EXPECT_FALSE(KeyCodeFromName("escape").has_value()) << "names are case-sensitive";
  EXPECT_FALSE(KeyCodeFromName("").has_value());
  // A value without a name gives an empty string and not a null pointer; EXPECT_STREQ tells the
  // two apart.
  EXPECT_STREQ(KeyCodeName(static_cast<KeyCode>(200)), "");
}
