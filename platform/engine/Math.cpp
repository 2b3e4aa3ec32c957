/*
 * Builds unit quaternions from Euler angles in degrees, reads the angles back and rotates vectors.
 * Euler and EulerAngles must share one axis order, or a round trip changes the rotation.
 */
#include "platform/engine/Math.h"

namespace Platform {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

// -90 becomes 270. A tiny negative plus 360 can round to exactly 360, which the last test turns
// into 0.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quaternion Quaternion::Euler(Vector3 e) {
  // Rotation about z, then x, then y: q = qy * qx * qz.
  float hx = e.x * kDegToRad * 0.5f, hy = e.y * kDegToRad * 0.5f, hz = e.z * kDegToRad * 0.5f;
  Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
  Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
  Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
  return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler above (y-x-z order of the rotation matrix).
  float sinX = 2.0f * (w * x - y * z);
  float ex;
  // Rounding can push the sine just past 1, where asin gives NaN.
  if (sinX >= 1.0f)
    ex = 90.0f;
  else if (sinX <= -1.0f)
    ex = -90.0f;
  else
    ex = std::asin(sinX) * kRadToDeg;
  float ey, ez;
  // Near x = 90 or -90 the y and z turns share an axis and both arguments of these atan2 calls
  // approach zero, so the other branch sets z to 0 and gives y the whole turn.
  if (std::fabs(sinX) < 0.9999f) {
    ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
    ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
  } else {
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = q v q*, expanded.
  float tx = 2.0f * (y * v.z - z * v.y);
  float ty = 2.0f * (z * v.x - x * v.z);
  float tz = 2.0f * (x * v.y - y * v.x);
  return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz), v.z + w * tz + (x * ty - y * tx)};
}

}  // namespace Platform
