/*
 * Builds, reads, blends and compares rotations held as four floats, doing much of the trigonometry
 * in double and narrowing at the end. LookRotation turns two directions into perpendicular unit
 * axes for FromBasis, and falls back on FromToRotation when they give no usable right axis. Slerp
 * and Lerp clamp t and pass on to their unclamped forms; RotateTowards calls SlerpUnclamped with a
 * t worked out from Angle. Zero directions and near-zero quaternions are caught by thresholds and
 * give fixed results, such as the identity, instead of dividing by zero.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

// Degrees wrapped into [0, 360) as a float (a value that rounds up to 360 becomes 0).
float WrapDegrees(double deg) {
  // fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to 270.
  double a = std::fmod(deg, 360.0);
  if (a < 0.0) a += 360.0;
  float f = static_cast<float>(a);
  return f >= 360.0f ? 0.0f : f;
}

// The unit quaternion of the rotation matrix whose columns are the unit axes x, y, z.
Quaternion FromBasis(const Vector3& x, const Vector3& y, const Vector3& z) {
  double m00 = x.x, m10 = x.y, m20 = x.z;
  double m01 = y.x, m11 = y.y, m21 = y.z;
  double m02 = z.x, m12 = z.y, m22 = z.z;
  double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  // Each branch gets one component from a square root, with s four times its size, and the rest by
  // dividing by s. The tests pick a component of at least about 0.5, which keeps s away from zero.
  // Half a turn about y has diagonal (-1, 1, -1) and trace -1: w is 0 and could not be the
  // divisor, but the third branch gives s = 4 and qy = 1.
  if (trace > 0.0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw))
      .normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  double hx = xDeg * (M_PI / 360.0), hy = yDeg * (M_PI / 360.0), hz = zDeg * (M_PI / 360.0);
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // qy * qx * qz, expanded.
  double qx = cy * sx * cz + sy * cx * sz;
  double qy = sy * cx * cz - cy * sx * sz;
  double qz = cy * cx * sz - sy * sx * cz;
  double qw = cy * cx * cz + sy * sx * sz;
  return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

// Pitch is read with a non-negative cosine, so it stays within 90 degrees of level, and steeper
// input comes back as an equivalent triple: Euler(100, 0, 0) reads as about (80, 180, 180).
Vector3 Quaternion::eulerAngles() const {
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n < 1e-30) return Vector3::zero();
  double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  // Elements of the rotation matrix Ry * Rx * Rz.
  double m00 = 1.0 - 2.0 * (qy * qy + qz * qz), m01 = 2.0 * (qx * qy - qw * qz);
  double m10 = 2.0 * (qx * qy + qw * qz), m11 = 1.0 - 2.0 * (qx * qx + qz * qz), m12 = 2.0 * (qy * qz - qw * qx);
  double m20 = 2.0 * (qx * qz - qw * qy), m21 = 2.0 * (qy * qz + qw * qx);
  // m12 = -sin(x); (m10, m11) = cos(x) * (sin(z), cos(z)).
  double cosX = std::sqrt(m10 * m10 + m11 * m11);
  double ax = std::atan2(-m12, cosX);
  // Near +-90 degrees of pitch, yaw and roll turn about the same axis: put it all in yaw.
  double az = cosX > 1e-5 ? std::atan2(m10, m11) : 0.0;
  // Undoing the roll cancels the pitch terms below, leaving plain sin(y) and cos(y) for atan2 with
  // no factor of cos(x) that could vanish.
  double sz = std::sin(az), cz = std::cos(az);
  // With z known, yaw follows from the first and third rows, well conditioned at any pitch.
  double ay = std::atan2(m21 * sz - m20 * cz, m00 * cz - m01 * sz);
  const double toDeg = 180.0 / M_PI;
  return {WrapDegrees(ax * toDeg), WrapDegrees(ay * toDeg), WrapDegrees(az * toDeg)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  if (len < 1e-6) return identity();
  double half = degrees * (M_PI / 360.0);
  // Dividing by len here normalises the axis. A full turn of 360 gives w = -1, the same
  // orientation as the identity but unequal to it under ==.
  double s = std::sin(half) / len;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
          static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = normalized();
  // Rounding can leave w just outside -1..1, where acos returns NaN. The sign of w is kept, so w =
  // -0.7071 reads as 270 degrees rather than as 90 about the opposite axis.
  double cw = Math::Clamp(q.w, -1.0f, 1.0f);
  degrees = static_cast<float>(2.0 * std::acos(cw) * (180.0 / M_PI));
  double s = std::sqrt(1.0 - cw * cw);
  if (s < 1e-6) {
    axis = Vector3::right();
  } else {
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
  }
}

Quaternion Quaternion::normalized() const {
  float n = std::sqrt(Dot(*this, *this));
  if (n < Math::Epsilon) return identity();
  return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // The cross product scales with the length of up, so a very short up lands here as well as a
  // parallel one.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r = r.normalized();
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDir, const Vector3& toDir) {
  Vector3 from = fromDir.normalized(), to = toDir.normalized();
  if (from.sqrMagnitude() == 0.0f || to.sqrMagnitude() == 0.0f) return identity();
  float d = Vector3::Dot(from, to);
  if (d >= 1.0f - 1e-7f) return identity();
  // Near 180 degrees both the cross product and 1 + d go to zero, so the general formula below
  // would have nothing to normalise.
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: half a turn about any axis perpendicular to `from`.
    Vector3 axis = Vector3::Cross(Vector3::right(), from);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), from);
    axis = axis.normalized();
    return {axis.x, axis.y, axis.z, 0.0f};
  }
  // For unit inputs (c, 1 + d) is the wanted quaternion scaled by 2cos(angle / 2), so normalising
  // is enough and no trigonometry is needed. Forward to right gives (0, 1, 0, 1), which becomes 90
  // degrees about up.
  Vector3 c = Vector3::Cross(from, to);
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  double d = Dot(a, b);
  if (d < 0.0) {  // the shorter way round
    b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    d = -d;
  }
  double wa, wb;
  // sin(theta) nears zero for almost equal inputs, so plain linear weights replace the division;
  // the final normalisation restores unit length.
  if (d > 0.9999995) {
    wa = 1.0 - t;
    wb = t;
  } else {
    double theta = std::acos(d > 1.0 ? 1.0 : d);
    double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quaternion r(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
               static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w));
  return r.normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Math::Clamp01(t));
}

// Cheaper than SlerpUnclamped, but the turning speed is not constant over t, because the blend
// follows the chord and is then pushed back to unit length.
Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = Dot(a, bIn) < 0.0f ? Quaternion(-bIn.x, -bIn.y, -bIn.z, -bIn.w) : bIn;
  Quaternion r(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
  return r.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Angle returns exactly 0 for nearly equal orientations, so this both prevents a division by
  // zero and snaps to the target. Otherwise a 90 degree gap with a delta of 30 gives t = 1/3.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Math::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  float n = Dot(q, q);
  if (n < Math::Epsilon) return {-q.x, -q.y, -q.z, q.w};
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value makes q and -q count as the same orientation. Differences below about 0.16
  // degrees are reported as 0 by the next line.
  float d = Math::Min(std::fabs(Dot(a, b)), 1.0f);
  if (d > 1.0f - 1e-6f) return 0.0f;
  return std::acos(d) * 2.0f * Math::Rad2Deg;
}

}  // namespace engine
