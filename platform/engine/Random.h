#pragma once
// Random numbers from the engine's seeded generator (reproducible for a given seed). Main thread only.
#include <cstdint>

namespace Platform {

class Random {
 public:
  static void InitState(uint32_t seed);
  // [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // [0, 1].
  static float Value();
};

}  // namespace Platform
