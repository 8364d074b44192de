/*
 * Evaluates and edits keyed curves. Evaluate brings an outside time back into the keyed range with
 * the wrap mode of the side it left, finds the two keys around it and lets EvaluateSegment blend
 * them, as a Hermite cubic or, when a facing side is weighted, as a Bezier whose parameter
 * SolveBezierTime finds numerically. The searches in Evaluate, AddKey and MoveKey are binary, so
 * they depend on `keys` being sorted by time; SetKeys sorts, and the two editing methods insert at
 * the sorted place.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathFunctions.h"

namespace engine {

namespace {

bool ByTime(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }

// Cubic Bezier with end points 0 and 1 and inner control values p1, p2.
double Bezier(double p1, double p2, double u) {
  double v = 1.0 - u;
  return 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u;
}

// Derivative of Bezier with respect to u, which SolveBezierTime needs for its Newton step.
double BezierSlope(double p1, double p2, double u) {
  double v = 1.0 - u;
  return 3.0 * v * v * p1 + 6.0 * v * u * (p2 - p1) + 3.0 * u * u * (1.0 - p2);
}

// The parameter u in [0, 1] at which the time Bezier (0, x1, x2, 1) reaches s. With x1, x2 in
// [0, 1] the time curve never decreases, so bisection always converges; Newton speeds it up.
double SolveBezierTime(double x1, double x2, double s) {
  // u = s is already the answer for x1 = 1/3, x2 = 2/3, where the time curve is the straight line
  // u.
  double lo = 0.0, hi = 1.0, u = s;
  for (int i = 0; i < 64; ++i) {
    double f = Bezier(x1, x2, u) - s;
    if (std::fabs(f) < 1e-10) break;
    // The time curve rises, so a positive error means the root lies left of u; [lo, hi] keeps
    // bracketing it.
    if (f > 0.0) {
      hi = u;
    } else {
      lo = u;
    }
    double d = BezierSlope(x1, x2, u);
    // On a nearly flat slope the -1.0 falls outside the bracket and so forces the bisection step.
    double next = d > 1e-12 ? u - f / d : -1.0;
    u = (next > lo && next < hi) ? next : 0.5 * (lo + hi);
    if (hi - lo < 1e-12) break;
  }
  return u;
}

// t wrapped into [first, first + length] by one of the wrap modes.
float Wrap(WrapMode mode, float t, float first, float last) {
  // For keys from 1 to 3 and t = 3.5, Loop gives 1 + 0.5 = 1.5 and PingPong gives 1 + 1.5 = 2.5.
  // The length tests avoid dividing by zero when the keys share one time.
  float length = last - first;
  switch (mode) {
    case WrapMode::Loop:
      return length > 0.0f ? first + Math::Repeat(t - first, length) : first;
    case WrapMode::PingPong:
      return length > 0.0f ? first + Math::PingPong(t - first, length) : first;
    default:
      return t < first ? first : last;
  }
}

}  // namespace

float Curve::EvaluateSegment(const CurveKey& a, const CurveKey& b, float t) {
  double dt = static_cast<double>(b.time) - a.time;
  if (!(dt > 0.0)) return b.value;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // step
  double s = (static_cast<double>(t) - a.time) / dt;
  s = s < 0.0 ? 0.0 : (s > 1.0 ? 1.0 : s);
  double v0 = a.value, v1 = b.value;
  if (!a.outWeighted() && !b.inWeighted()) {
    // Tangents are value per unit of time, while s runs from 0 to 1, hence the factor dt.
    double m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    double s2 = s * s, s3 = s2 * s;
    return static_cast<float>((2.0 * s3 - 3.0 * s2 + 1.0) * v0 + (s3 - 2.0 * s2 + s) * m0 + (-2.0 * s3 + 3.0 * s2) * v1 +
                              (s3 - s2) * m1);
  }
  // Clamping the weights keeps both control times, w1 and 1 - w2, in the [0, 1] that
  // SolveBezierTime requires.
  double w1 = a.outWeighted() ? Math::Clamp01(a.outWeight) : 1.0 / 3.0;
  double w2 = b.inWeighted() ? Math::Clamp01(b.inWeight) : 1.0 / 3.0;
  double u = SolveBezierTime(w1, 1.0 - w2, s);
  // With v0 = 0, dt = 3, w1 = 0.5 and a tangent of 2, the control point lies 1.5 after the key, at
  // value 3.
  double y1 = v0 + w1 * dt * a.outTangent;
  double y2 = v1 - w2 * dt * b.inTangent;
  double v = 1.0 - u;
  return static_cast<float>(v * v * v * v0 + 3.0 * v * v * u * y1 + 3.0 * v * u * u * y2 + u * u * u * v1);
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  if (keys.size() == 1) return keys[0].value;
  float first = keys.front().time, last = keys.back().time;
  // NaN would fail every range test below and end up in the segment maths.
  if (std::isnan(t)) t = first;
  if (t < first) t = Wrap(preWrapMode, t, first, last);
  if (t > last) t = Wrap(postWrapMode, t, first, last);
  // On the end keys the curve takes their values (also after a step).
  if (t <= first) return keys.front().value;
  // With Loop and keys at 1 and 3, t = 3 is not wrapped and gives the last value, while t = 5
  // wraps to 1 and gives the first.
  if (t >= last) return keys.back().value;
  // The segment whose right key is the first one after t (the last segment at t == last).
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
  size_t right = static_cast<size_t>(it - keys.begin());
  // For sorted keys, first < t < last already puts `right` in range; the clamps keep the indices
  // valid if `keys` was filled out of order.
  if (right == 0) right = 1;
  if (right >= keys.size()) right = keys.size() - 1;
  return EvaluateSegment(keys[right - 1], keys[right], t);
}

void Curve::SetKeys(std::vector<CurveKey> k) {
  keys = std::move(k);
  std::stable_sort(keys.begin(), keys.end(), ByTime);
}

int Curve::AddKey(float time, float value) { return AddKey(CurveKey(time, value)); }

int Curve::AddKey(const CurveKey& key) {
  // The first key not earlier than key.time is both the only place a duplicate could start and the
  // place to insert.
  auto it = std::lower_bound(keys.begin(), keys.end(), key, ByTime);
  if (it != keys.end() && it->time == key.time) return -1;
  it = keys.insert(it, key);
  return static_cast<int>(it - keys.begin());
}

int Curve::MoveKey(int index, const CurveKey& key) {
  if (index < 0 || index >= length()) return -1;
  CurveKey moved = key;
  // Taken before the erase. The loop then sees only the other keys, so keeping the same time is no
  // clash. With keys at 0, 1 and 2, moving key 0 to time 2 leaves it at 0 with its new value and
  // tangents.
  float oldTime = keys[static_cast<size_t>(index)].time;
  keys.erase(keys.begin() + index);
  for (const CurveKey& k : keys) {
    if (k.time == moved.time) {
      moved.time = oldTime;
      break;
    }
  }
  auto it = std::lower_bound(keys.begin(), keys.end(), moved, ByTime);
  it = keys.insert(it, moved);
  return static_cast<int>(it - keys.begin());
}

bool Curve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return false;
  keys.erase(keys.begin() + index);
  return true;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero below. Reversed times are fine, as the constructor sorts and
  // the slope is the same either way.
  if (t0 == t1) return Curve({CurveKey(t0, v0)});
  float tangent = (v1 - v0) / (t1 - t0);
  return Curve({CurveKey(t0, v0, tangent, tangent), CurveKey(t1, v1, tangent, tangent)});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return Curve({CurveKey(t0, v0)});
  return Curve({CurveKey(t0, v0, 0.0f, 0.0f), CurveKey(t1, v1, 0.0f, 0.0f)});
}

Curve Curve::Constant(float t0, float t1, float v) {
  if (t0 == t1) return Curve({CurveKey(t0, v)});
  return Curve({CurveKey(t0, v, 0.0f, 0.0f), CurveKey(t1, v, 0.0f, 0.0f)});
}

}  // namespace engine
