#pragma once
// Float-to-int conversions that are defined for every input. Thread-safe: pure functions.
//
// A plain cast of a float outside the int range (or of NaN) is undefined behaviour; sizes divided by a
// zero or tiny cell size produce exactly such values. These saturate to the int range and map NaN to 0.
// RoundToInt rounds to the nearest integer, a half to the even neighbour (2.5 gives 2, 3.5 gives 4).
#include <cmath>
#include <limits>

namespace Platform {

inline int SaturateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

inline int FloorToInt(double v) { return SaturateToInt(std::floor(v)); }
inline int CeilToInt(double v) { return SaturateToInt(std::ceil(v)); }
// Half to even, whatever the current floating-point rounding mode.
inline int RoundToInt(double v) {
  if (!std::isfinite(v)) return SaturateToInt(v);
  double r = std::round(v);  // half away from zero
  if (std::fabs(v - std::trunc(v)) == 0.5 && std::fmod(r, 2.0) != 0) r -= std::copysign(1.0, v);
  return SaturateToInt(r);
}

}  // namespace Platform
