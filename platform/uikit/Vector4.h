#pragma once
// A four-component vector, as shader properties carry them (a texture's scale and offset, effect
// controls). Thread-compatible plain value.
#include "platform/engine/Math.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr explicit Vector4(const Color& c) : x(c.r), y(c.g), z(c.b), w(c.a) {}
  constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr bool operator==(const Vector4&) const = default;
  constexpr Color ToColor() const { return {x, y, z, w}; }
  static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 One() { return {1, 1, 1, 1}; }
};

}  // namespace Platform
