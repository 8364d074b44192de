#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Curve.h"
#include "engine/math/MathFunctions.h"

using engine::Curve;
using engine::CurveKey;
using engine::Math;
using engine::WeightedMode;
using engine::WrapMode;

TEST(Curve, EmptyAndSingleKey) {
  Curve empty;
  EXPECT_EQ(empty.Evaluate(0.3f), 0.0f);
  Curve one({CurveKey(2.0f, 7.0f)});
  EXPECT_EQ(one.Evaluate(-10.0f), 7.0f);
  EXPECT_EQ(one.Evaluate(2.0f), 7.0f);
  EXPECT_EQ(one.Evaluate(10.0f), 7.0f);
}

TEST(Curve, LinearAndEaseInOut) {
  Curve lin = Curve::Linear(0, 0, 2, 4);
  struct Case {
    float t, linear, ease;
  } cases[] = {{0.0f, 0, 0}, {0.5f, 1, 0.15625f * 4}, {1.0f, 2, 2}, {1.5f, 3, 0.84375f * 4}, {2.0f, 4, 4}};
  Curve ease = Curve::EaseInOut(0, 0, 2, 4);
  for (const Case& c : cases) {
    EXPECT_NEAR(lin.Evaluate(c.t), c.linear, 1e-5f) << c.t;
    EXPECT_NEAR(ease.Evaluate(c.t), c.ease, 1e-5f) << c.t;
  }
  EXPECT_FLOAT_EQ(Curve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f);
  EXPECT_EQ(Curve::Linear(1, 5, 1, 9).length(), 1);  // zero-length span: one key
  Curve c = Curve::Constant(0, 3, 2.5f);
  EXPECT_FLOAT_EQ(c.Evaluate(1.7f), 2.5f);
}

TEST(Curve, HermiteWithTangents) {
  // Closed forms of two unweighted cubic segments on 0..1.
  Curve backOut({CurveKey(0, 0, 2, 2), CurveKey(1, 1, -1.85f, -1.85f)});
  for (float p : {0.1f, 0.3f, 0.5f, 0.773f, 0.9f})
    EXPECT_NEAR(backOut.Evaluate(p), 2 * p + 0.85f * p * p - 1.85f * p * p * p, 1e-5f) << p;
  Curve squared({CurveKey(0, 0, 0, 0), CurveKey(1, 1, 2, 2)});
  for (float p : {0.2f, 0.5f, 0.8f}) EXPECT_NEAR(squared.Evaluate(p), p * p, 1e-5f) << p;
  // Tangents are scaled by the segment's duration: the same shape stretched over 0..4.
  Curve stretched({CurveKey(0, 0, 0, 0), CurveKey(4, 1, 0.5f, 0.5f)});
  EXPECT_NEAR(stretched.Evaluate(2.0f), 0.25f, 1e-5f);
}

TEST(Curve, WeightsOfOneThirdMatchHermite) {
  CurveKey a(0.0f, 1.0f, 0.0f, 3.0f), b(2.0f, -1.0f, -0.5f, 0.0f);
  Curve hermite({a, b});
  a.weightedMode = WeightedMode::Out;
  b.weightedMode = WeightedMode::Both;
  a.outWeight = b.inWeight = 1.0f / 3.0f;
  Curve weighted({a, b});
  for (float t : {0.0f, 0.1f, 0.37f, 0.5f, 1.0f, 1.4f, 1.9f, 2.0f})
    EXPECT_NEAR(weighted.Evaluate(t), hermite.Evaluate(t), 1e-5f) << t;
  // Only one weighted side is enough to switch to the Bezier form, still equal at 1/3.
  a.weightedMode = WeightedMode::None;
  b.weightedMode = WeightedMode::In;
  Curve oneSide({a, b});
  EXPECT_NEAR(oneSide.Evaluate(0.8f), hermite.Evaluate(0.8f), 1e-5f);
}

TEST(Curve, OtherWeightsChangeTheShape) {
  // A pulse: weighted keys, symmetric, 0 -> 1 -> 0.
  Curve pulse({CurveKey(0, 0, 4.2f, 4.2f, 0.0f, 0.1f), CurveKey(0.5f, 1, 0, 0, 0.333f, 0.333f),
               CurveKey(1, 0, -4.2f, -4.2f, 0.1f, 0.0f)});
  EXPECT_NEAR(pulse.Evaluate(0.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(pulse.Evaluate(0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(pulse.Evaluate(1.0f), 0.0f, 1e-6f);
  for (float t : {0.05f, 0.15f, 0.3f, 0.45f}) {
    float v = pulse.Evaluate(t);
    EXPECT_NEAR(v, pulse.Evaluate(1.0f - t), 1e-4f) << t;  // symmetric
    EXPECT_GT(v, 0.0f);
    EXPECT_LT(v, 1.0f + 1e-4f);
  }
  // Monotone rise on the first half.
  float prev = -1.0f;
  for (int i = 0; i <= 50; ++i) {
    float v = pulse.Evaluate(i * 0.01f);
    EXPECT_GE(v, prev - 1e-6f);
    prev = v;
  }
  // Heavier weights pull the curve towards the tangent lines: a flat start held longer.
  CurveKey a(0, 0, 0, 0), b(1, 1, 0, 0);
  a.weightedMode = WeightedMode::Out;
  b.weightedMode = WeightedMode::In;
  a.outWeight = b.inWeight = 0.9f;
  Curve heavy({a, b});
  Curve plain({CurveKey(0, 0, 0, 0), CurveKey(1, 1, 0, 0)});
  EXPECT_LT(heavy.Evaluate(0.25f), plain.Evaluate(0.25f));
  EXPECT_NEAR(heavy.Evaluate(0.5f), 0.5f, 1e-5f);
  // Zero weights make the segment a straight blend in time and value.
  a.outWeight = b.inWeight = 0.0f;
  Curve zero({a, b});
  for (float t : {0.2f, 0.5f, 0.7f}) EXPECT_NEAR(zero.Evaluate(t), t, 1e-5f) << t;
}

TEST(Curve, InfiniteTangentIsAStep) {
  Curve step({CurveKey(0, 1, 0, Math::Infinity), CurveKey(1, 5, 0, 0), CurveKey(2, 3, 0, 0)});
  EXPECT_EQ(step.Evaluate(0.0f), 1.0f);
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  Curve stepIn({CurveKey(0, 1, 0, 0), CurveKey(1, 5, Math::Infinity, 0)});
  EXPECT_EQ(stepIn.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(stepIn.Evaluate(1.0f), 5.0f);
}

TEST(Curve, WrapModes) {
  struct Case {
    WrapMode mode;
    float t, expected;
  } cases[] = {
      {WrapMode::Clamp, 3.5f, 2.0f},       {WrapMode::Clamp, -1.0f, 0.0f},       {WrapMode::ClampForever, 9.0f, 2.0f},
      {WrapMode::Once, 9.0f, 2.0f},        {WrapMode::Default, -9.0f, 0.0f},     {WrapMode::Loop, 2.5f, 0.5f},
      {WrapMode::Loop, -0.5f, 1.5f},       {WrapMode::Loop, 4.0f, 0.0f},         {WrapMode::PingPong, 2.5f, 1.5f},
      {WrapMode::PingPong, -0.5f, 0.5f},   {WrapMode::PingPong, 4.5f, 0.5f},     {WrapMode::PingPong, 3.0f, 1.0f},
  };
  for (const Case& c : cases) {
    Curve curve = Curve::Linear(1, 0, 3, 2);  // value = t - 1 on 1..3
    curve.preWrapMode = curve.postWrapMode = c.mode;
    // Shift the table's times by 1, where the keys start.
    EXPECT_NEAR(curve.Evaluate(c.t + 1.0f), c.expected, 1e-5f) << static_cast<int>(c.mode) << " at " << c.t;
  }
  // Pre and post modes are independent.
  Curve mixed = Curve::Linear(0, 0, 1, 1);
  mixed.preWrapMode = WrapMode::Loop;
  mixed.postWrapMode = WrapMode::Clamp;
  EXPECT_NEAR(mixed.Evaluate(-0.25f), 0.75f, 1e-5f);
  EXPECT_NEAR(mixed.Evaluate(1.25f), 1.0f, 1e-5f);
}

TEST(Curve, KeyEditing) {
  Curve c;
  EXPECT_EQ(c.AddKey(1.0f, 10.0f), 0);
  EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(c.AddKey(2.0f, 20.0f), 2);
  EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);  // duplicate time refused
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c[1].value, 10.0f);
  EXPECT_EQ(c[1].inTangent, 0.0f);

  // Moving the middle key past the last one re-sorts.
  EXPECT_EQ(c.MoveKey(1, CurveKey(3.0f, 30.0f)), 2);
  EXPECT_EQ(c[2].time, 3.0f);
  EXPECT_EQ(c[1].time, 2.0f);
  // Onto another key's time: it keeps its old time.
  EXPECT_EQ(c.MoveKey(2, CurveKey(0.0f, 5.0f)), 2);
  EXPECT_EQ(c[2].time, 3.0f);
  EXPECT_EQ(c[2].value, 5.0f);
  EXPECT_EQ(c.MoveKey(7, CurveKey(0.5f, 1.0f)), -1);

  EXPECT_TRUE(c.RemoveKey(0));
  EXPECT_FALSE(c.RemoveKey(5));
  EXPECT_FALSE(c.RemoveKey(-1));
  EXPECT_EQ(c.length(), 2);
  EXPECT_EQ(c[0].time, 2.0f);

  c.SetKeys({CurveKey(5, 1), CurveKey(1, 0)});
  EXPECT_EQ(c[0].time, 1.0f);
  EXPECT_NEAR(c.Evaluate(3.0f), 0.5f, 1e-5f);
}
