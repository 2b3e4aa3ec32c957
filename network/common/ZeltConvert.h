#pragma once
// Thread-safe: stateless.
//
// ZeltConvert: static converter between values and byte arrays, in host byte order (little-endian on
// every supported device). Used by the fixed-layout engine RPC messages and by scripts.
//
// Errors (before a To... reader converts): a null array throws ArgumentNullException("value"); for the
// multi-byte readers a startIndex below 0 or not below the array's length throws
// ArgumentOutOfRangeException("startIndex", "ArgumentOutOfRange_NeedNonNegNum"), and one with fewer bytes
// behind it than the type's width ArgumentOutOfRangeException("startIndex", "ArgumentOutOfRange_Index").
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/ScriptValue.h"

namespace GameApp::Engine::Common {

class ZeltConvert {
 public:
  using Bytes = Platform::ScriptBytes;
  using NullableBytes = std::optional<Platform::ScriptBytes>;

  static inline const bool IsLittleEndian = std::endian::native == std::endian::little;

  // A new array of the value's bytes.
  static Bytes GetBytes(bool value);
  static Bytes GetBytes(char16_t value);
  static Bytes GetBytes(int16_t value);
  static Bytes GetBytes(uint16_t value);
  static Bytes GetBytes(int32_t value);
  static Bytes GetBytes(uint32_t value);
  static Bytes GetBytes(int64_t value);
  static Bytes GetBytes(uint64_t value);
  static Bytes GetBytes(float value);
  static Bytes GetBytes(double value);
  static Bytes GetBytes(char value) = delete;

  // Replace `bytes` with a new array of the value's bytes.
  static void GetBytes(NullableBytes& bytes, char16_t value);
  static void GetBytes(NullableBytes& bytes, int16_t value);
  static void GetBytes(NullableBytes& bytes, uint16_t value);
  static void GetBytes(NullableBytes& bytes, int32_t value);
  static void GetBytes(NullableBytes& bytes, uint32_t value);
  static void GetBytes(NullableBytes& bytes, int64_t value);
  static void GetBytes(NullableBytes& bytes, uint64_t value);
  static void GetBytes(NullableBytes& bytes, float value);
  static void GetBytes(NullableBytes& bytes, double value);
  static void GetBytes(NullableBytes& bytes, char value) = delete;
  // Writes 1 or 0 into r[0] of the array given (no new array). Throws ArgumentNullException("r") for
  // null and IndexOutOfRangeException for an empty array.
  static void GetBytes(NullableBytes& r, bool value);

  // True when the byte at startIndex is non-zero. A negative startIndex gives
  // "ArgumentOutOfRange_NeedNonNegNum", one at or past the end "ArgumentOutOfRange_Index".
  static bool ToBoolean(const NullableBytes& value, int32_t startIndex);
  static char16_t ToChar(const NullableBytes& value, int32_t startIndex);
  static int16_t ToInt16(const NullableBytes& value, int32_t startIndex);
  static uint16_t ToUInt16(const NullableBytes& value, int32_t startIndex);
  static int32_t ToInt32(const NullableBytes& value, int32_t startIndex);
  static uint32_t ToUInt32(const NullableBytes& value, int32_t startIndex);
  static int64_t ToInt64(const NullableBytes& value, int32_t startIndex);
  static uint64_t ToUInt64(const NullableBytes& value, int32_t startIndex);
  static float ToSingle(const NullableBytes& value, int32_t startIndex);
  static double ToDouble(const NullableBytes& value, int32_t startIndex);

  // Upper-case hex pairs joined by "-" (0A FF 10 -> "0A-FF-10"); a length of 0 gives "". The first form
  // covers the whole array, the second runs to its end. Null throws ArgumentNullException("value"); a
  // length of 715827883 or more throws ArgumentOutOfRangeException("ArgumentOutOfRange_LengthTooLarge");
  // a range outside the array throws IndexOutOfRangeException.
  static std::string ToString(const NullableBytes& value);
  static std::string ToString(const NullableBytes& value, int32_t startIndex);
  static std::string ToString(const NullableBytes& value, int32_t startIndex, int32_t length);
  // The hex digit of 0 to 15: '0' + i below 10, else 'A' + i - 10.
  static char16_t GetHexValue(int32_t i);

  static int64_t DoubleToInt64Bits(double value) { return std::bit_cast<int64_t>(value); }
  static double Int64BitsToDouble(int64_t value) { return std::bit_cast<double>(value); }
};

}  // namespace GameApp::Engine::Common
