/*
 * Plain float vectors and a quaternion, with operators that return new values; the compound forms
 * are built on the binary ones. Vector3 feeds Quaternion both as Euler degrees and as the vector
 * to rotate. Equality is exact, component by component, so computed results need a tolerance when
 * compared.
 */
#pragma once
// Small value types for positions, rotations and scales. Thread-compatible plain values.
// Rotations are unit quaternions; Euler angles are in degrees, applied z, then x, then y.
#include <cmath>

namespace Platform {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr bool operator==(const Vector2&) const = default;
  // Skips the square root, which is enough for comparing lengths: (3, 4) gives 25, where Magnitude
  // gives 5.
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a Vector2 can be passed where a Vector3 is wanted, with z = 0; the way back is
  // explicit because it drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr explicit operator Vector2() const { return {x, y}; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};

// The default is the identity, w = 1. q and -q describe the same rotation yet compare unequal.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion Identity() { return {}; }
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
  Vector3 EulerAngles() const;  // degrees, each in [0, 360)
  // The conjugate, which equals the inverse only at unit length; a scaled quaternion would need
  // dividing by its squared length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // The right operand acts first: (a * b) * v equals a * (b * v) for unit quaternions. Swapping
  // the operands generally gives another rotation.
  Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(Vector3 v) const;  // rotates v
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace Platform
