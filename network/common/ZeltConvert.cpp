/*
 * Converts numbers, characters and booleans to byte arrays and back, and prints byte arrays as
 * dash-separated hex. Writing and reading both copy raw memory in host byte order, so a value
 * survives the round trip on one host, but its bytes differ between little-endian and big-endian
 * ones. The readers check for null first and then the index, and report either by exception.
 */
#include "network/common/ZeltConvert.h"

#include <cstring>

#include "network/common/ArgumentErrors.h"

namespace GameApp::Engine::Common {

namespace {

// Copying memory keeps the exact bit pattern, so a float is not converted: on a little-endian host
// 1.0f gives 00 00 80 3F.
template <class T>
Platform::ScriptBytes BytesOf(T value) {
  Platform::ScriptBytes bytes(std::vector<uint8_t>(sizeof(T)));
  std::memcpy(bytes.data->data(), &value, sizeof(T));  // host byte order
  return bytes;
}

// Null can sit at two levels, the nullable value and the data pointer inside it, and both raise
// the same exception.
const Platform::ScriptBytes& CheckNotNull(const ZeltConvert::NullableBytes& value) {
  if (!value || !value->data) throw ArgumentNullException("value");
  return *value;
}

template <class T>
T Read(const ZeltConvert::NullableBytes& value, int32_t startIndex) {
  const Platform::ScriptBytes& bytes = CheckNotNull(value);
  // Signed 64-bit, so that size minus sizeof(T) below can go negative: 2 bytes read as int32_t
  // give -2, and index 0 is refused. Unsigned arithmetic would wrap to a huge limit.
  int64_t size = static_cast<int64_t>(bytes.Size());
  if (startIndex < 0 || startIndex >= size)
    throw ArgumentOutOfRangeException("startIndex", "ArgumentOutOfRange_NeedNonNegNum");
  // With 6 bytes and a 4-byte T, index 2 is the last accepted; 3 to 5 fail here, 6 and above in
  // the check before.
  if (startIndex > size - static_cast<int64_t>(sizeof(T)))
    throw ArgumentOutOfRangeException("startIndex", "ArgumentOutOfRange_Index");
  T v;
  std::memcpy(&v, bytes.Bytes() + startIndex, sizeof(T));
  return v;
}

}  // namespace

ZeltConvert::Bytes ZeltConvert::GetBytes(bool value) { return BytesOf<uint8_t>(value ? 1 : 0); }
ZeltConvert::Bytes ZeltConvert::GetBytes(char16_t value) { return BytesOf(value); }
ZeltConvert::Bytes ZeltConvert::GetBytes(int16_t value) { return BytesOf(value); }
ZeltConvert::Bytes ZeltConvert::GetBytes(uint16_t value) { return BytesOf(value); }
ZeltConvert::Bytes ZeltConvert::GetBytes(int32_t value) { return BytesOf(value); }
ZeltConvert::Bytes ZeltConvert::GetBytes(uint32_t value) { return BytesOf(value); }
ZeltConvert::Bytes ZeltConvert::GetBytes(int64_t value) { return BytesOf(value); }
ZeltConvert::Bytes ZeltConvert::GetBytes(uint64_t value) { return BytesOf(value); }
ZeltConvert::Bytes ZeltConvert::GetBytes(float value) { return BytesOf(value); }
ZeltConvert::Bytes ZeltConvert::GetBytes(double value) { return BytesOf(value); }

// The numeric and character overloads put a new array in place of whatever bytes held, so its
// earlier length does not matter.
void ZeltConvert::GetBytes(NullableBytes& bytes, char16_t value) { bytes = BytesOf(value); }
void ZeltConvert::GetBytes(NullableBytes& bytes, int16_t value) { bytes = BytesOf(value); }
void ZeltConvert::GetBytes(NullableBytes& bytes, uint16_t value) { bytes = BytesOf(value); }
void ZeltConvert::GetBytes(NullableBytes& bytes, int32_t value) { bytes = BytesOf(value); }
void ZeltConvert::GetBytes(NullableBytes& bytes, uint32_t value) { bytes = BytesOf(value); }
void ZeltConvert::GetBytes(NullableBytes& bytes, int64_t value) { bytes = BytesOf(value); }
void ZeltConvert::GetBytes(NullableBytes& bytes, uint64_t value) { bytes = BytesOf(value); }
void ZeltConvert::GetBytes(NullableBytes& bytes, float value) { bytes = BytesOf(value); }
void ZeltConvert::GetBytes(NullableBytes& bytes, double value) { bytes = BytesOf(value); }

// This one writes into the array it is given, so it needs at least one byte and leaves those after
// the first as they were.
void ZeltConvert::GetBytes(NullableBytes& r, bool value) {
  if (!r || !r->data) throw ArgumentNullException("r");
  if (r->Size() == 0) throw IndexOutOfRangeException();
  (*r->data)[0] = value ? 1 : 0;
}

bool ZeltConvert::ToBoolean(const NullableBytes& value, int32_t startIndex) {
  const Platform::ScriptBytes& bytes = CheckNotNull(value);
  if (startIndex < 0) throw ArgumentOutOfRangeException("startIndex", "ArgumentOutOfRange_NeedNonNegNum");
  if (static_cast<size_t>(startIndex) >= bytes.Size())
    throw ArgumentOutOfRangeException("startIndex", "ArgumentOutOfRange_Index");
  return bytes.Bytes()[startIndex] != 0;
}

char16_t ZeltConvert::ToChar(const NullableBytes& value, int32_t startIndex) {
  return Read<char16_t>(value, startIndex);
}
int16_t ZeltConvert::ToInt16(const NullableBytes& value, int32_t startIndex) {
  return Read<int16_t>(value, startIndex);
}
uint16_t ZeltConvert::ToUInt16(const NullableBytes& value, int32_t startIndex) {
  return Read<uint16_t>(value, startIndex);
}
int32_t ZeltConvert::ToInt32(const NullableBytes& value, int32_t startIndex) {
  return Read<int32_t>(value, startIndex);
}
uint32_t ZeltConvert::ToUInt32(const NullableBytes& value, int32_t startIndex) {
  return Read<uint32_t>(value, startIndex);
}
int64_t ZeltConvert::ToInt64(const NullableBytes& value, int32_t startIndex) {
  return Read<int64_t>(value, startIndex);
}
uint64_t ZeltConvert::ToUInt64(const NullableBytes& value, int32_t startIndex) {
  return Read<uint64_t>(value, startIndex);
}
float ZeltConvert::ToSingle(const NullableBytes& value, int32_t startIndex) { return Read<float>(value, startIndex); }
double ZeltConvert::ToDouble(const NullableBytes& value, int32_t startIndex) { return Read<double>(value, startIndex); }

std::string ZeltConvert::ToString(const NullableBytes& value) {
  const Platform::ScriptBytes& bytes = CheckNotNull(value);
  return ToString(value, 0, static_cast<int32_t>(bytes.Size()));
}

std::string ZeltConvert::ToString(const NullableBytes& value, int32_t startIndex) {
  const Platform::ScriptBytes& bytes = CheckNotNull(value);
  // A start past the end gives a negative length, which the three-argument overload rejects; a
  // start equal to the size gives an empty string.
  return ToString(value, startIndex, static_cast<int32_t>(static_cast<int64_t>(bytes.Size()) - startIndex));
}

std::string ZeltConvert::ToString(const NullableBytes& value, int32_t startIndex, int32_t length) {
  const Platform::ScriptBytes& bytes = CheckNotNull(value);
  // The result has 3 * length - 1 characters, which at this limit is 2147483648, one more than
  // int32_t holds. Below it, the index 3 * i + 1 in the loop cannot overflow.
  if (length >= 715827883) throw ArgumentOutOfRangeException("ArgumentOutOfRange_LengthTooLarge");
  if (startIndex < 0 || length < 0) throw IndexOutOfRangeException();
  // Must come before the allocation, where length 0 would make 3 * length - 1 wrap around in
  // size_t.
  if (length == 0) return std::string();
  if (static_cast<int64_t>(startIndex) + length > static_cast<int64_t>(bytes.Size())) throw IndexOutOfRangeException();
  // Filled with dashes up front, so the loop writes just the digits: bytes 0x0A and 0xFF become
  // 0A-FF, 5 characters.
  std::string out(static_cast<size_t>(length) * 3 - 1, '-');
  const uint8_t* p = bytes.Bytes() + startIndex;
  for (int32_t i = 0; i < length; ++i) {
    out[3 * i] = static_cast<char>(GetHexValue(p[i] >> 4));
    out[3 * i + 1] = static_cast<char>(GetHexValue(p[i] & 0xF));
  }
  return out;
}

// Expects 0 to 15, which the shift and mask in ToString ensure; 11 gives 'A' + 11 - 10 = 'B'.
char16_t ZeltConvert::GetHexValue(int32_t i) { return static_cast<char16_t>(i < 10 ? u'0' + i : u'A' + i - 10); }

}  // namespace GameApp::Engine::Common
