/*
 * Exercises the float colour type, its 8-bit counterpart and the HTML string helpers with
 * hand-computed values. Each test builds its own inputs, so the tests share no state and can run
 * in any order. Results that come from plain arithmetic are compared exactly, while trips through
 * gamma or HSV go to a per-channel tolerance. Parsed colours are narrowed to 8 bits per channel
 * before comparison, which hides float rounding.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"

using engine::Color;
using engine::Color32;
using engine::ColorUtility;

namespace {

void ExpectColorNear(const Color& a, const Color& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.r, b.r, tol);
  EXPECT_NEAR(a.g, b.g, tol);
  EXPECT_NEAR(a.b, b.b, tol);
  EXPECT_NEAR(a.a, b.a, tol);
}

}  // namespace

TEST(Color, ArithmeticEqualityAndConstants) {
  Color c(0.2f, 0.4f, 0.6f);
  EXPECT_EQ(c.a, 1.0f);
  // The addend has alpha 0 because addition covers alpha too; with 1 the result would be 2. The
  // expected side repeats the sums so that both sides round alike.
  EXPECT_EQ(c + Color(0.1f, 0.1f, 0.1f, 0), Color(0.2f + 0.1f, 0.4f + 0.1f, 0.6f + 0.1f, 1));
  // Scaling touches alpha and does not clamp: 1.0 becomes 2.0 and 0.6 becomes 1.2.
  EXPECT_EQ(c * 2.0f, Color(0.4f, 0.8f, 1.2f, 2.0f));
  EXPECT_EQ(c * Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(c / 2.0f, Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_FALSE(Color(0.5f, 0, 0) == Color(0.5000001f, 0, 0));  // exact
  EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
  EXPECT_EQ(Color::grey(), Color::gray());
  EXPECT_EQ(Color::yellow(), Color(1, 235 / 255.0f, 4 / 255.0f, 1));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
  EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::white(), 2.0f), Color(2, 2, 2, 1));
  EXPECT_FLOAT_EQ(Color(1, 1, 1).grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color(0.2f, 0.9f, 0.4f).maxColorComponent(), 0.9f);
  EXPECT_FLOAT_EQ(c[1], 0.4f);
  ExpectColorNear(Color(0.5f, 0.5f, 0.5f, 0.3f).linear().gamma(), Color(0.5f, 0.5f, 0.5f, 0.3f));
  EXPECT_FLOAT_EQ(Color(0.5f, 0.5f, 0.5f, 0.3f).linear().a, 0.3f);
}

TEST(Color, Color32Conversions) {
  // Narrowing clamps first, so -0.2 gives 0 and 2.0 gives 255, and then rounds: 0.5 * 255 = 127.5
  // becomes 128.
  Color32 c = Color(1.0f, 0.5f, -0.2f, 2.0f);
  EXPECT_EQ(c, Color32(255, 128, 0, 255));
  // 0.498 * 255 is about 126.99, so truncating instead of rounding would give 126.
  EXPECT_EQ(Color32(Color(0.498f, 0.502f, 1.0f / 255.0f, 0.0f)), Color32(127, 128, 1, 0));
  Color back = Color32(51, 102, 255, 0);
  EXPECT_EQ(back, Color(51 / 255.0f, 102 / 255.0f, 1.0f, 0.0f));
}

TEST(Color, HsvRoundTrip) {
  struct Case {
    Color rgb;
    float h, s, v;
  } cases[] = {
      {Color::red(), 0, 1, 1},
      {Color::green(), 1.0f / 3, 1, 1},
      {Color::blue(), 2.0f / 3, 1, 1},
      {Color(1, 0, 1), 5.0f / 6, 1, 1},
      {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
      {Color(0.2f, 0.2f, 0.2f), 0, 0, 0.2f},
      {Color::black(), 0, 0, 0},
      {Color(0.1f, 0.7f, 0.4f), 0.41666667f, 0.85714287f, 0.7f},
  };
  // Greys and black have no hue, and the table fixes it at 0. For the last row the maximum is 0.7
  // and the spread 0.6, so s = 0.6 / 0.7 and h = (2 + 0.3 / 0.6) / 6 = 0.41667.
  for (const Case& c : cases) {
    float h, s, v;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    ExpectColorNear(Color::HSVToRGB(h, s, v), c.rgb);
  }
  ExpectColorNear(Color::HSVToRGB(1.0f, 1, 1), Color::red());  // hue wraps
  // The last argument decides whether a value above 1 survives: true keeps 2, false clamps it to
  // 1.
  ExpectColorNear(Color::HSVToRGB(0.0f, 1, 2.0f, true), Color(2, 0, 0));
  ExpectColorNear(Color::HSVToRGB(0.0f, 1, 2.0f, false), Color(1, 0, 0));
}

TEST(ColorUtility, ParsesHtmlStrings) {
  struct Case {
    const char* text;
    Color32 expected;
  } cases[] = {
      {"#FF0000", {255, 0, 0, 255}},   {"#00ff7f", {0, 255, 127, 255}}, {"#F0A", {255, 0, 170, 255}},
      {"#F0A8", {255, 0, 170, 136}},   {"#11223344", {17, 34, 51, 68}}, {"red", {255, 0, 0, 255}},
      {"DarkBlue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"orange", {255, 165, 0, 255}},
      {"grey", {128, 128, 128, 255}},  {"aqua", {0, 255, 255, 255}},   {"maroon", {128, 0, 0, 255}},
  };
  // Short forms double each digit, so the A and 8 of #F0A8 become AA = 170 and 88 = 136. Names
  // match in any letter case.
  for (const Case& c : cases) {
    Color out;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, out)) << c.text;
    EXPECT_EQ(Color32(out), c.expected) << c.text;
  }
  const char* bad[] = {"", "#", "#12", "#12345", "#1234567", "#GG0000", "FF0000", "rosso", "#FF00001"};
  // Only 3, 4, 6 or 8 digits after the # are accepted. Magenta is preset so that a partial write
  // would show.
  for (const char* text : bad) {
    Color out = Color::magenta();
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, &out)) << text;
    EXPECT_EQ(out, Color::magenta()) << text;  // untouched on failure
  }
}

TEST(ColorUtility, FormatsHtmlStrings) {
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0, 0, 1, 0)), "0000FF00");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(171 / 255.0f, 205 / 255.0f, 239 / 255.0f, 1)), "ABCDEFFF");
  Color round;
  // The formatter leaves out the #, so it is added before parsing back.
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color(0.2f, 0.4f, 0.6f, 0.8f)), round));
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(round), "336699CC");
}
