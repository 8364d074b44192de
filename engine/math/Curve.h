#pragma once
// Keyed curves: authored easing and response curves.
//
// Between two neighbouring keys the curve is a cubic. When neither the left key's out side nor
// the right key's in side is weighted, it is the Hermite cubic with tangents scaled by the
// segment's duration. Otherwise it is a cubic Bezier in both time and value whose inner control
// points lie along the tangents at the weight's fraction of the duration (an unweighted side
// counts as weight 1/3, which reproduces the Hermite result), solved for the requested time. An
// infinite tangent on either side makes the segment a step that holds the left key's value.
//
// Outside the keys the wrap modes apply: Clamp (also ClampForever, Once and Default) holds the
// end values, Loop repeats the keyed range, PingPong mirrors it.
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

enum class WeightedMode { None, In, Out, Both };
enum class WrapMode { Clamp, Loop, PingPong, ClampForever, Once, Default };

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  float inWeight = 1.0f / 3.0f;
  float outWeight = 1.0f / 3.0f;
  WeightedMode weightedMode = WeightedMode::None;

  CurveKey() = default;
  CurveKey(float time_, float value_) : time(time_), value(value_) {}
  CurveKey(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  // A key weighted on both sides.
  CurveKey(float time_, float value_, float inTangent_, float outTangent_, float inWeight_, float outWeight_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_), inWeight(inWeight_),
        outWeight(outWeight_), weightedMode(WeightedMode::Both) {}

  bool inWeighted() const { return weightedMode == WeightedMode::In || weightedMode == WeightedMode::Both; }
  bool outWeighted() const { return weightedMode == WeightedMode::Out || weightedMode == WeightedMode::Both; }
};

class Curve {
 public:
  // Keys in increasing time order. Code that fills `keys` directly must keep that order (or call
  // SetKeys, which sorts).
  std::vector<CurveKey> keys;
  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  Curve() = default;
  explicit Curve(std::vector<CurveKey> k) { SetKeys(std::move(k)); }

  // 0 for an empty curve; the key's value for a single key.
  float Evaluate(float t) const;

  // Replaces the keys, sorted by time (stable: of equal times the first stays first).
  void SetKeys(std::vector<CurveKey> k);
  // Inserts a key with flat tangents; returns its index, or -1 when a key has that time already.
  int AddKey(float time, float value);
  int AddKey(const CurveKey& key);
  // Replaces key `index` by `key` and re-sorts; returns the key's new index. If another key
  // already has key.time, the moved key keeps its old time. -1 for an index out of range.
  int MoveKey(int index, const CurveKey& key);
  // Removes key `index`; false for an index out of range.
  bool RemoveKey(int index);
  int length() const { return static_cast<int>(keys.size()); }
  const CurveKey& operator[](int index) const { return keys[static_cast<size_t>(index)]; }

  // A straight line from (t0, v0) to (t1, v1), extended by the wrap modes.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // An S-curve from (t0, v0) to (t1, v1) with flat tangents at both ends.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  // The value v from t0 to t1.
  static Curve Constant(float t0, float t1, float v);

 private:
  static float EvaluateSegment(const CurveKey& a, const CurveKey& b, float t);
};

}  // namespace engine
