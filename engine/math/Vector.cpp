/*
 * Implements the vector operations that need more than componentwise arithmetic: damped following,
 * and turning one vector towards another. Both SmoothDamp versions take their coefficients from
 * Spring and carry motion between calls in the caller's velocity. SlerpUnclamped and RotateTowards
 * split vectors into length and direction, and turn the direction through TurnTowards.
 */
#include <cmath>

#include "engine/math/MathFunctions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace {

struct SpringStep {
  float omega, decay;
};

// Raises smoothTime in place, because the callers use the limited value again for their speed cap.
// decay approximates exp(-x): smoothTime 0.5 and deltaTime 0.1 give omega 4, x 0.4 and decay
// 0.670.
SpringStep Spring(float& smoothTime, float deltaTime) {
  smoothTime = Math::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

// Unit vector perpendicular to the unit vector d.
Vector3 AnyPerpendicular(const Vector3& d) {
  Vector3 p = Vector3::Cross(d, Vector3::right());
  // A unit vector along right gives a zero cross product above, but cannot also be parallel to up.
  if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(d, Vector3::up());
  return p.normalized();
}

// Unit direction `from` turned by `radians` in the plane towards unit direction `to`.
Vector3 TurnTowards(const Vector3& from, const Vector3& to, float radians) {
  float dot = Math::Clamp(Vector3::Dot(from, to), -1.0f, 1.0f);
  // Removing the part of `to` that lies along `from` leaves the sideways direction of the turn. It
  // vanishes for equal or opposite directions, and opposite ones may turn through any
  // perpendicular.
  Vector3 ortho = to - from * dot;
  if (ortho.sqrMagnitude() < 1e-12f) {
    if (dot > 0.0f) return from;  // same direction: nothing to turn towards
    ortho = AnyPerpendicular(from);
  } else {
    ortho = ortho.normalized();
  }
  return (from * std::cos(radians) + ortho * std::sin(radians)).normalized();
}

}  // namespace

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& targetIn, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  SpringStep s = Spring(smoothTime, deltaTime);
  Vector2 target = targetIn;
  Vector2 change = current - target;
  float maxChange = maxSpeed * smoothTime;
  float sq = change.sqrMagnitude();
  // Limits the pull by treating a far target as nearer: maxSpeed 10 and smoothTime 0.5 cap the
  // distance at 5.
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  target = current - change;
  // temp must use the old velocity, so it comes before the velocity update.
  Vector2 temp = (velocity + s.omega * change) * deltaTime;
  velocity = (velocity - s.omega * temp) * s.decay;
  Vector2 output = target + (change + temp) * s.decay;
  // A positive dot product means the step went past the real target, so it stops there with no
  // leftover speed to cause oscillation.
  if (Dot(targetIn - current, output - targetIn) > 0.0f) {
    output = targetIn;
    velocity = zero();
  }
  return output;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  SpringStep s = Spring(smoothTime, deltaTime);
  Vector3 target = targetIn;
  Vector3 change = current - target;
  float maxChange = maxSpeed * smoothTime;
  float sq = change.sqrMagnitude();
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  target = current - change;
  Vector3 temp = (velocity + s.omega * change) * deltaTime;
  velocity = (velocity - s.omega * temp) * s.decay;
  Vector3 output = target + (change + temp) * s.decay;
  if (Dot(targetIn - current, output - targetIn) > 0.0f) {
    output = targetIn;
    velocity = zero();
  }
  return output;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Math::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  float lenA = a.magnitude(), lenB = b.magnitude();
  // A near-zero vector has no direction to turn, so blend linearly.
  if (lenA < 1e-6f || lenB < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 dirA = a / lenA, dirB = b / lenB;
  float theta = std::acos(Math::Clamp(Dot(dirA, dirB), -1.0f, 1.0f));
  Vector3 dir = TurnTowards(dirA, dirB, theta * t);
  // Length blends separately from direction: (2, 0, 0) to (0, 4, 0) at t = 0.5 has length 3 at 45
  // degrees.
  return dir * (lenA + (lenB - lenA) * t);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxDegreesDelta,
                               float maxMagnitudeDelta) {
  float lenC = current.magnitude(), lenT = target.magnitude();
  if (lenC < 1e-6f || lenT < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 dirC = current / lenC, dirT = target / lenT;
  float theta = std::acos(Math::Clamp(Dot(dirC, dirT), -1.0f, 1.0f));
  // A negative delta turns away, at most until the directions are opposite.
  float step = Math::Clamp(maxDegreesDelta * Math::Deg2Rad, theta - Math::PI, theta);
  // Using dirT directly on arrival avoids rounding from the turn.
  Vector3 dir = step >= theta ? dirT : TurnTowards(dirC, dirT, step);
  return dir * Math::MoveTowards(lenC, lenT, maxMagnitudeDelta);
}

}  // namespace engine
