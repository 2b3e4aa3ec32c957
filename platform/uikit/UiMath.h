#pragma once
// Value types of the UI layer: colours and rectangles. Thread-compatible plain values.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Math.h"

namespace Platform {

// A colour with float channels, nominally 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
  friend constexpr Color operator*(const Color& p, const Color& q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
  }
};

// A colour with byte channels, as mesh vertices carry it.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// Channel 0..1 to a byte, rounded to nearest and clamped (NaN gives 0).
inline uint8_t ColorChannelToByte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}
inline Color32 ToColor32(const Color& c) {
  return {ColorChannelToByte(c.r), ColorChannelToByte(c.g), ColorChannelToByte(c.b), ColorChannelToByte(c.a)};
}
inline Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// An axis-aligned rectangle: position of its minimum corner and size (y grows upward).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Inclusive of every edge, so a point on the border of two rects is inside both.
  constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax(); }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Platform
