/*
 * Spells out integers byte by byte, lowest byte first, so expected data does not depend on the
 * host's byte order.
 */
#pragma once
// Building expected wire bytes in tests: little-endian fields and concatenation.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace GameApp::Engine::Network::Testing {

using Bytes = std::vector<uint8_t>;

inline Bytes Le16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
inline Bytes Le32(int32_t v) {
  // Shifting the unsigned form keeps negative values well defined: -2 gives FE FF FF FF.
  auto u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace GameApp::Engine::Network::Testing
