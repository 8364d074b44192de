/*
 * Checks the static Random generator: seeding, saved state, ranges, geometric samples and HSV
 * colours. The state sits behind static calls, so the fixture saves it before a test and puts it
 * back afterwards. The tests seed it first, which makes their statistical checks repeatable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/math/Random.h"

using engine::Quaternion;
using engine::Random;
using engine::Vector3;

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Random::State(); }
  void TearDown() override { Random::SetState(saved_); }
  engine::RandomState saved_;
};

std::vector<uint32_t> Draw(int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
  return out;
}

}  // namespace

TEST_F(RandomTest, SeedGivesTheSameSequenceEverywhere) {
  Random::InitState(42);
  std::vector<uint32_t> a = Draw(8);
  Random::InitState(42);
  EXPECT_EQ(Draw(8), a);
  Random::InitState(43);
  EXPECT_NE(Draw(8), a);
  // Pinned values: the generator must not change between builds or machines.
  Random::InitState(1);
  EXPECT_EQ(Draw(3), (std::vector<uint32_t>{0x650941bau, 0x54d30301u, 0x25d2f321u}));
}

TEST_F(RandomTest, StateRestoresTheSequence) {
  Random::InitState(7);
  // One draw moves the state off its fresh seed, so the snapshot is taken in mid-sequence.
  Random::NextUInt();
  engine::RandomState s = Random::State();
  std::vector<uint32_t> a = Draw(5);
  Random::SetState(s);
  EXPECT_EQ(Draw(5), a);
  Random::SetState(engine::RandomState{});  // all zero would be stuck at 0
  EXPECT_NE(Draw(4), std::vector<uint32_t>(4, 0u));
}

TEST_F(RandomTest, FloatRangesIncludeBothEnds) {
  Random::InitState(3);
  for (int i = 0; i < 10000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    float r = Random::Range(-2.0f, 5.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 5.0f);
    float swapped = Random::Range(5.0f, -2.0f);
    ASSERT_GE(swapped, -2.0f);
    ASSERT_LE(swapped, 5.0f);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST_F(RandomTest, IntRangeExcludesMax) {
  Random::InitState(5);
  bool seen[3] = {};
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen[v] = true;
    // The first argument stays included and the second excluded when they are reversed, so this
    // yields 1, 2 or 3.
    int back = Random::Range(3, 0);  // (max, min]
    ASSERT_GT(back, 0);
    ASSERT_LE(back, 3);
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 5), 4);
  for (int i = 0; i < 100; ++i) {
    // The span is 2^32 - 1, which overflows a signed int if the width is computed as max - min.
    int wide = Random::Range(INT32_MIN, INT32_MAX);
    ASSERT_LT(wide, INT32_MAX);
  }
}

TEST_F(RandomTest, ShapesStayInsideTheirShape) {
  Random::InitState(11);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
    ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    Quaternion q = Random::rotationUniform();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // Points spread over the whole sphere, not one hemisphere.
  Vector3 sum;
  for (int i = 0; i < 2000; ++i) sum += Random::onUnitSphere();
  // The mean of 2000 even samples has a length near 1/sqrt(2000), about 0.02, while one hemisphere
  // alone would give about 0.5.
  EXPECT_LT((sum / 2000.0f).magnitude(), 0.1f);
}

TEST_F(RandomTest, ColorHsvRespectsRanges) {
  Random::InitState(13);
  for (int i = 0; i < 200; ++i) {
    // The arguments are min and max pairs for hue, saturation, value and alpha. Hue is pinned to 0
    // and saturation to 1, and a value of at least 0.5 keeps both recoverable from the RGB colour.
    engine::Color c = Random::ColorHSV(0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.25f, 0.75f);
    float h, s, v;
    engine::Color::RGBToHSV(c, h, s, v);
    ASSERT_NEAR(h, 0.0f, 1e-5f);
    ASSERT_NEAR(s, 1.0f, 1e-5f);
    ASSERT_GE(v, 0.5f - 1e-6f);
    ASSERT_GE(c.a, 0.25f);
    ASSERT_LE(c.a, 0.75f);
  }
}
