/*
 * Keeps bytes in one shared array with a read mark, m_Head, and a write mark, m_Tail; the unread
 * data lies between them. Writers append at m_Tail once CanWrite has found room, by compacting the
 * array or growing it up to m_MaxBufferLen. Readers do not consume: they take an offset counted
 * from m_Head and move that offset on, and Skip is what advances m_Head. Values are stored at
 * fixed width, behind a length prefix of 1, 2 or 4 bytes, or as varints in the raw family. m_Bytes
 * caches the address of the array, so it has to be renewed whenever m_Buffer is replaced.
 */
#include "network/common/CBuffer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "network/common/ArgumentErrors.h"
#include "network/common/RollingXorCipher.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::Common {

// Shared by all buffers: changing it affects the text calls that are given no encoding.
// WriteRawString is the exception, as it names UTF-8 itself.
const TextEncoding* CBuffer::DefaultEncoding = TextEncoding::UTF8();

namespace {

// Moves the sign into bit 0, so numbers near zero stay small whatever their sign and make short
// varints: 0, -1, 1, -2 become 0, 1, 2, 3. For a negative n, n >> 31 is all ones and flips the
// shifted bits.
constexpr uint32_t ZigZag32(int32_t n) { return (static_cast<uint32_t>(n) << 1) ^ static_cast<uint32_t>(n >> 31); }
constexpr uint64_t ZigZag64(int64_t n) { return (static_cast<uint64_t>(n) << 1) ^ static_cast<uint64_t>(n >> 63); }
// ~(v & 1) + 1 is the low bit negated in unsigned arithmetic: all ones for an odd v, zero for an
// even one. So 3 gives 1 ^ 0xFFFFFFFF, which is -2.
constexpr int32_t UnZigZag32(uint32_t v) { return static_cast<int32_t>((v >> 1) ^ (~(v & 1) + 1)); }
constexpr int64_t UnZigZag64(uint64_t v) { return static_cast<int64_t>((v >> 1) ^ (~(v & 1) + 1)); }

// Marked noreturn because the Negative cases of ReadText and ReadBytes end with this call and have
// no return of their own.
[[noreturn]] void ThrowNegativeCount() {
  throw ArgumentOutOfRangeException("count", "ArgumentOutOfRange_NeedNonNegNum");
}

}  // namespace

CBuffer::CBuffer(int32_t BufferLen, int32_t MaxBufferLen) {
  // Checked before the cast below, which would turn a negative length into a huge size_t.
  if (BufferLen < 0) throw ArgumentOutOfRangeException("BufferLen", "ArgumentOutOfRange_NeedNonNegNum");
  m_Buffer = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(BufferLen));
  m_Bytes = m_Buffer->data();
  m_BufferLen = BufferLen;
  // The limit is not compared with BufferLen. With a length of 16 and a limit of 8, Resize refuses
  // even a plain compaction, since 16 is already above 8.
  m_MaxBufferLen = MaxBufferLen;
}

// Shares the caller's array without copying, so a write through one side shows on the other. The
// limit equals the length, so the buffer cannot grow, but a compaction still moves it to a fresh
// array and ends the sharing. Null data gives an empty array of its own, which keeps m_Buffer
// non-null.
CBuffer::CBuffer(const Platform::ScriptBytes& data) {
  m_Buffer = data.data ? data.data : std::make_shared<std::vector<uint8_t>>();
  m_Bytes = m_Buffer->data();
  m_BufferLen = static_cast<int32_t>(data.data ? data.Size() : 0);
  m_MaxBufferLen = m_BufferLen;
}

// Hands out the whole array from index 0, not just the unread part, and shares it. After a later
// Resize the returned object still refers to the old array.
Platform::ScriptBytes CBuffer::Data() const {
  Platform::ScriptBytes bytes;
  bytes.data = m_Buffer;
  bytes.count = m_BufferLen;
  return bytes;
}

// The caller's choice wins, then DefaultEncoding; if that has been set to null, UTF-8 is used.
const TextEncoding* CBuffer::Resolve(const TextEncoding* encoding) {
  if (encoding) return encoding;
  return DefaultEncoding ? DefaultEncoding : TextEncoding::UTF8();
}

void CBuffer::CheckStart(int32_t start, const char* name) {
  if (start < 0) throw ArgumentOutOfRangeException(name, "ArgumentOutOfRange_NeedNonNegNum");
}

void CBuffer::CheckWriteLength(int32_t len, size_t available) {
  if (len < 0 || static_cast<uint64_t>(len) > available) throw ArgumentOutOfRangeException("len");
}

// ---- Positions and room -------------------------------------------------------------------------

bool CBuffer::Resize(int64_t size) {
  // size is the amount to add, and 0 means compact only. With capacity 8, head 3 and tail 7,
  // Resize(4) gives capacity 12 with the 4 unread bytes at the front, head 0 and tail 4. The sum
  // is 64-bit so it cannot overflow before the limit test.
  int64_t capacity = static_cast<int64_t>(m_BufferLen) + size;
  if (size < 0 || capacity > m_MaxBufferLen) return false;
  // A new array is made even for a compaction, so holders of the old one, for instance through
  // Data(), keep their bytes unchanged.
  auto fresh = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(capacity));
  int32_t unread = DataLength();
  if (unread > 0) std::memcpy(fresh->data(), m_Bytes + m_Head, static_cast<size_t>(unread));
  m_Buffer = std::move(fresh);
  // The move above may have freed the old array, so the cached address must be taken again before
  // anything uses it.
  m_Bytes = m_Buffer->data();
  m_BufferLen = static_cast<int32_t>(capacity);
  m_Head = 0;
  m_Tail = unread;
  AssertInvariants();
  return true;
}

bool CBuffer::CanWriteSlow(int32_t len) {
  if (len < 0) return false;
  if (m_BufferLen - m_Tail >= len) return true;
  // Compacting first can save a growth: with capacity 10, head 4, tail 9 and len 3, only 1 byte is
  // free, but moving the 5 unread bytes to the front leaves 5.
  if (m_Head > 0) Resize(0);
  // Measured after the compaction (which fails only for a buffer made above its own limit).
  int64_t room = static_cast<int64_t>(m_BufferLen) - m_Tail;
  if (room >= len) return true;
  // Grows by exactly what is missing, so many small writes to a full buffer cause many small
  // growths.
  return Resize(len - room);
}

bool CBuffer::optimizeAndResize(int32_t target) {
  if (target < 0) return false;
  if (writeableBytes() > target) return true;
  Resize(0);
  if (writeableBytes() > target) return true;
  // Unlike ReserveRecvRoom, this does not settle for less: if twice the target would pass the
  // limit, Resize refuses and nothing is added.
  return Resize(2 * static_cast<int64_t>(target));
}

// Returns the room there is after trying, which can be less than wanted, or 0 for a full buffer at
// its limit. Callers have to go by the result and not by what they asked for.
int32_t CBuffer::ReserveRecvRoom(int32_t wanted) {
  if (wanted < 1) wanted = 1;
  if (writeableBytes() >= wanted) return writeableBytes();
  if (m_Head > 0) Resize(0);
  if (writeableBytes() >= wanted) return writeableBytes();
  // The growth is cut to what the limit still allows: wanted 100, capacity 950 and limit 1000 give
  // min(200, 50), so 50 bytes are added where a request for 200 would be refused.
  int64_t grow =
      std::min<int64_t>(2 * static_cast<int64_t>(wanted), static_cast<int64_t>(m_MaxBufferLen) - m_BufferLen);
  if (grow > 0) Resize(grow);
  return writeableBytes();
}

// For bytes that were placed in the array directly: it moves the mark only and writes nothing.
void CBuffer::moveWriteIndex(int32_t len) {
  if (len < 0 || static_cast<int64_t>(m_Tail) + len > m_BufferLen) throw ArgumentOutOfRangeException("len");
  m_Tail += len;
  AssertInvariants();
}

bool CBuffer::Skip(int32_t len) {
  // Skipping 0 bytes also counts as a failure. A refused skip leaves m_Head where it was.
  if (len <= 0 || len > DataLength()) return false;
  m_Head += len;
  AssertInvariants();
  return true;
}

bool CBuffer::Peek(const Platform::ScriptBytes& buf, int32_t fromIndex) const {
  CheckStart(fromIndex, "fromIndex");
  // The size of buf decides how much is read, and it is filled completely or not at all. A null
  // buf counts as size 0.
  size_t n = buf.data ? buf.Size() : 0;
  if (static_cast<int64_t>(DataLength()) - fromIndex < static_cast<int64_t>(n)) return false;
  if (n > 0) std::memcpy(buf.data->data(), m_Bytes + m_Head + fromIndex, n);
  return true;
}

bool CBuffer::CopyBytes(std::optional<Platform::ScriptBytes>& ret, int32_t offset, int32_t len) const {
  // Cleared first, so a false result or an exception leaves no earlier array in ret.
  ret.reset();
  if (offset < 0) throw ArgumentOutOfRangeException("offset", "ArgumentOutOfRange_NeedNonNegNum");
  if (len < 0) throw ArgumentOutOfRangeException("len", "ArgumentOutOfRange_NeedNonNegNum");
  // offset + len <= DataLength() <= capacity, so the copy stays inside the array.
  if (static_cast<int64_t>(DataLength()) - offset < len) return false;
  ret.emplace(m_Bytes + offset, static_cast<size_t>(len));
  return true;
}

std::string CBuffer::printdata() const {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(static_cast<size_t>(DataLength()) * 3);
  for (int32_t i = m_Head; i < m_Tail; ++i) {
    uint8_t b = m_Bytes[i];
    out.push_back(' ');
    // The leading zero is left out: bytes 0x0A and 0xFF print as " a ff".
    if (b >= 0x10) out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
  }
  return out;
}

// ---- Writers ------------------------------------------------------------------------------------

int32_t CBuffer::WriteBytes(const uint8_t* data, int32_t len) {
  // The first branch is taken only when the free tail is too short. len must not be negative here;
  // the callers see to that.
  if (len > m_BufferLen - m_Tail) {
    // `data` may lie in our own array, which a compaction or growth replaces: keep it alive.
    auto keep = m_Buffer;
    if (!CanWrite(len)) return 0;
    // memmove and not memcpy, because data may overlap the target when it points into this array.
    if (len > 0) std::memmove(m_Bytes + m_Tail, data, static_cast<size_t>(len));
  } else if (len > 0) {
    std::memmove(m_Bytes + m_Tail, data, static_cast<size_t>(len));
  }
  m_Tail += len;
  AssertInvariants();
  return len;
}

int32_t CBuffer::Write(const Platform::ScriptBytes& buf) {
  if (!buf.data) throw ArgumentNullException("buf");
  return WriteBytes(buf.Bytes(), static_cast<int32_t>(buf.Size()));
}

int32_t CBuffer::Write(const Platform::ScriptBytes& buf, int32_t len) {
  if (!buf.data) throw ArgumentNullException("buf");
  CheckWriteLength(len, buf.Size());
  return WriteBytes(buf.Bytes(), len);
}

int32_t CBuffer::Write(const uint8_t* data, int32_t len) {
  if (len < 0) throw ArgumentOutOfRangeException("len", "ArgumentOutOfRange_NeedNonNegNum");
  return WriteBytes(data, len);
}

// Too long a payload throws and lack of room returns -1, in both cases before a byte is written.
// The -1 keeps that failure apart from an empty payload, which writes its prefix and returns 0.
int32_t CBuffer::WritePrefixed(int width, const uint8_t* data, size_t n, const char* what) {
  size_t max = width == 1 ? 0xFF : 0xFFFF;
  if (n > max) throw std::length_error(std::string(what) + ":data length is over max length:" + std::to_string(n));
  int32_t len = static_cast<int32_t>(n);
  // Room for prefix and payload is requested together, so no prefix is left without its data.
  if (!CanWrite(width + len)) return -1;
  if (width == 1)
    m_Bytes[m_Tail] = static_cast<uint8_t>(n);
  else
    StoreLE(m_Bytes + m_Tail, static_cast<uint16_t>(n));
  if (n > 0) std::memcpy(m_Bytes + m_Tail + width, data, n);
  m_Tail += width + len;
  return len;
}

int32_t CBuffer::Write(const std::string& data, const TextEncoding* encoding) {
  std::string bytes = Resolve(encoding)->GetBytes(data);
  int32_t n = WritePrefixed(1, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "Write");
  // Counts the prefix byte: "abc" returns 4, an empty string 1, and 0 means there was no room.
  return n < 0 ? 0 : n + 1;
}

int32_t CBuffer::WriteWString(const std::string& data, const TextEncoding* encoding) {
  std::string bytes = Resolve(encoding)->GetBytes(data);
  int32_t n = WritePrefixed(2, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "WriteWString");
  return n < 0 ? 0 : n + 1;  // + 1, not + 2: callers rely on this count
}

int32_t CBuffer::WriteuBytes(const Platform::ScriptBytes& buf) {
  if (!buf.data) throw ArgumentNullException("buf");
  // The prefix is not counted here, so 0 stands both for an empty array that was written and for
  // lack of room.
  return std::max(0, WritePrefixed(1, buf.Bytes(), buf.Size(), "WriteuBytes"));
}

int32_t CBuffer::WriteUBytes(const Platform::ScriptBytes& buf) {
  if (!buf.data) throw ArgumentNullException("buf");
  return std::max(0, WritePrefixed(2, buf.Bytes(), buf.Size(), "WriteUBytes"));
}

// ---- Readers ------------------------------------------------------------------------------------

bool CBuffer::TryGet(uint16_t& ret, const int32_t& fromIndex) const {
  CheckStart(fromIndex, "fromIndex");
  // ReadFixed moves the offset it is given, so it works on a copy and the caller's position stays
  // put.
  int32_t at = fromIndex;
  return ReadFixed(ret, at);
}

bool CBuffer::TryGet(bool& ret, int32_t& start) const {
  uint8_t b = 0;
  bool ok = ReadFixed(b, start);
  ret = b != 0;
  return ok;
}

bool CBuffer::TryGet(float& ret, int32_t& start) const {
  uint32_t bits = 0;
  bool ok = ReadFixed(bits, start);
  // The bits are read as an integer and then reinterpreted, not converted: 0x3F800000 becomes
  // 1.0f.
  ret = std::bit_cast<float>(bits);
  return ok;
}

bool CBuffer::TryGet(double& ret, int32_t& start) const {
  uint64_t bits = 0;
  bool ok = ReadFixed(bits, start);
  ret = std::bit_cast<double>(bits);
  return ok;
}

CBuffer::Prefixed CBuffer::ReadPrefixed(int width, int32_t& start, const uint8_t** bytes, int32_t* len) const {
  CheckStart(start);
  int64_t at = static_cast<int64_t>(m_Head) + start;
  if (at + width > m_Tail) return Prefixed::Short;
  // Only the 4-byte prefix is read as signed, so only that width can produce Negative.
  int64_t n = width == 1 ? m_Bytes[at] : width == 2 ? LoadLE<uint16_t>(m_Bytes + at) : LoadLE<int32_t>(m_Bytes + at);
  // The 4-byte readers keep their prefix consumed even when the bytes behind it are missing.
  int32_t from = start;
  // For widths 1 and 2, start stays unchanged on failure, so the same read can be tried again once
  // more data has arrived.
  if (width == 4) start += 4;
  if (n < 0) return Prefixed::Negative;
  if (at + width + n > m_Tail) return Prefixed::Short;
  *bytes = m_Bytes + at + width;
  *len = static_cast<int32_t>(n);
  // Built from the saved offset because start may already be past a 4-byte prefix: from 10 with 5
  // bytes of data it becomes 19, not 23.
  start = from + width + static_cast<int32_t>(n);
  return Prefixed::Ok;
}

bool CBuffer::ReadText(int width, std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding) const {
  ret.reset();
  const uint8_t* bytes = nullptr;
  int32_t len = 0;
  switch (ReadPrefixed(width, start, &bytes, &len)) {
    case Prefixed::Ok: ret = Resolve(encoding)->GetString(bytes, static_cast<size_t>(len)); return true;
    case Prefixed::Short: return false;
    // The output is set to an empty string before the throw; ReadBytes leaves its output unset in
    // this case.
    case Prefixed::Negative: ret = std::string(); ThrowNegativeCount();
  }
  return false;
}

bool CBuffer::ReadBytes(int width, std::optional<Platform::ScriptBytes>& ret, int32_t& start) const {
  ret.reset();
  const uint8_t* bytes = nullptr;
  int32_t len = 0;
  switch (ReadPrefixed(width, start, &bytes, &len)) {
    case Prefixed::Ok: ret.emplace(bytes, static_cast<size_t>(len)); return true;
    case Prefixed::Short: return false;
    case Prefixed::Negative: ThrowNegativeCount();
  }
  return false;
}

// The public names differ just in prefix width: this one and TryGetBytes use 1 byte, the W and U
// forms 2, the A forms 4.
bool CBuffer::TryGet(std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding) const {
  return ReadText(1, ret, start, encoding);
}
bool CBuffer::TryGetWString(std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding) const {
  return ReadText(2, ret, start, encoding);
}
bool CBuffer::TryGetAString(std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding) const {
  return ReadText(4, ret, start, encoding);
}
bool CBuffer::TryGetBytes(std::optional<Platform::ScriptBytes>& ret, int32_t& start) const {
  return ReadBytes(1, ret, start);
}
bool CBuffer::TryGetUBytes(std::optional<Platform::ScriptBytes>& ret, int32_t& start) const {
  return ReadBytes(2, ret, start);
}
bool CBuffer::TryGetABytes(std::optional<Platform::ScriptBytes>& ret, int32_t& start) const {
  return ReadBytes(4, ret, start);
}

// ---- Raw family ---------------------------------------------------------------------------------

bool CBuffer::WriteVarint(uint64_t value) {
  // 64 bits in groups of 7 need at most 10 bytes. They are encoded here first, so the size is
  // known before room is requested.
  uint8_t bytes[10];
  int32_t n = 0;
  // Low groups go first, and a set high bit says that another byte follows: 300 becomes 0xAC 0x02.
  while (value >= 0x80) {
    bytes[n++] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  bytes[n++] = static_cast<uint8_t>(value);
  if (!CanWrite(n)) return false;
  std::memcpy(m_Bytes + m_Tail, bytes, static_cast<size_t>(n));
  m_Tail += n;
  return true;
}

bool CBuffer::WriteRawUInt32(uint32_t value) { return WriteVarint(value); }
bool CBuffer::WriteRawInt32(int32_t value) { return WriteVarint(ZigZag32(value)); }
bool CBuffer::WriteRawUInt8(uint8_t value) { return WriteVarint(value); }
// A char16_t has no sign, so doubling it equals its zigzag form: 65 is sent as 130, and GetRawInt8
// turns it back into 65.
bool CBuffer::WriteRawInt8(char16_t value) { return WriteVarint(2u * static_cast<uint32_t>(value)); }
bool CBuffer::WriteRawUInt16(uint16_t value) { return WriteVarint(value); }
bool CBuffer::WriteRawInt16(int16_t value) { return WriteVarint(ZigZag32(value)); }
bool CBuffer::WriteRawUInt64(uint64_t value) { return WriteVarint(value); }
bool CBuffer::WriteRawInt64(int64_t value) { return WriteVarint(ZigZag64(value)); }

bool CBuffer::WriteRawString(const std::string& value) {
  std::string bytes = TextEncoding::UTF8()->GetBytes(value);
  // The prefix is the zigzag form of the byte count, so it doubles: 63 bytes still fit a one-byte
  // prefix, while 64 becomes 128 and takes two.
  uint64_t prefix = ZigZag64(static_cast<int64_t>(bytes.size()));
  uint8_t head[10];
  int32_t n = 0;
  while (prefix >= 0x80) {
    head[n++] = static_cast<uint8_t>(prefix | 0x80);
    prefix >>= 7;
  }
  head[n++] = static_cast<uint8_t>(prefix);
  int64_t total = n + static_cast<int64_t>(bytes.size());
  if (total > INT32_MAX || !CanWrite(static_cast<int32_t>(total))) return false;
  std::memcpy(m_Bytes + m_Tail, head, static_cast<size_t>(n));
  if (!bytes.empty()) std::memcpy(m_Bytes + m_Tail + n, bytes.data(), bytes.size());
  m_Tail += static_cast<int32_t>(total);
  return true;
}

bool CBuffer::ReadVarint32(uint32_t& value, int32_t& start) const {
  CheckStart(start);
  value = 0;
  uint32_t v = 0;
  for (int k = 0; k < 10; ++k) {
    int64_t at = static_cast<int64_t>(m_Head) + start;
    if (at >= m_Tail) return false;
    uint8_t b = m_Bytes[at];
    // The offset moves with each byte, so a read that runs out of data leaves start part way
    // through the number with value at 0. A caller that wants to retry must save start first.
    ++start;
    // Bytes 1 to 5 carry bits 0 to 31; bytes 6 to 10 are read and ignored.
    if (k < 5) v |= static_cast<uint32_t>(b & 0x7F) << (7 * k);
    if (b < 0x80) {
      value = v;
      return true;
    }
  }
  return false;
}

bool CBuffer::ReadVarint64(uint64_t& value, int32_t& start) const {
  CheckStart(start);
  value = 0;
  uint64_t v = 0;
  for (int k = 0; k < 10; ++k) {
    int64_t at = static_cast<int64_t>(m_Head) + start;
    if (at >= m_Tail) return false;
    uint8_t b = m_Bytes[at];
    ++start;
    v |= static_cast<uint64_t>(b & 0x7F) << (7 * k);  // the tenth byte adds bit 63 only
    if (b < 0x80) {
      value = v;
      return true;
    }
  }
  return false;
}

bool CBuffer::ReadRawUInt32(uint32_t& value, int32_t& start) const { return ReadVarint32(value, start); }

bool CBuffer::GetRawUInt8(uint8_t& len, int32_t& start) const {
  uint32_t v = 0;
  bool ok = ReadVarint32(v, start);
  // Keeps the low 8 bits and still reports success: a stored 300 reads as 44.
  len = static_cast<uint8_t>(v);
  return ok;
}

bool CBuffer::GetRawUInt16(uint16_t& len, int32_t& start) const {
  uint32_t v = 0;
  bool ok = ReadVarint32(v, start);
  len = static_cast<uint16_t>(v);
  return ok;
}

bool CBuffer::GetRawInt32(int32_t& len, int32_t& start) const {
  uint32_t v = 0;
  bool ok = ReadVarint32(v, start);
  len = UnZigZag32(v);
  return ok;
}

bool CBuffer::GetRawInt16(int16_t& len, int32_t& start) const {
  uint32_t v = 0;
  bool ok = ReadVarint32(v, start);
  len = static_cast<int16_t>(UnZigZag32(v));
  return ok;
}

bool CBuffer::GetRawInt8(char16_t& len, int32_t& start) const {
  uint32_t v = 0;
  bool ok = ReadVarint32(v, start);
  len = static_cast<char16_t>(static_cast<uint32_t>(UnZigZag32(v)) & 0xFFFF);
  return ok;
}

bool CBuffer::GetRawUInt64(uint64_t& value, int32_t& start) const { return ReadVarint64(value, start); }

bool CBuffer::GetRawInt64(int64_t& len, int32_t& start) const {
  uint64_t v = 0;
  bool ok = ReadVarint64(v, start);
  len = UnZigZag64(v);
  return ok;
}

bool CBuffer::TryGetRawString(std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding) const {
  ret.reset();
  uint64_t v = 0;
  if (!ReadVarint64(v, start)) return false;
  int64_t len = UnZigZag64(v);
  // A length of exactly 65536 is still accepted. By now start is past the prefix, and it stays
  // there when this or the room check below fails.
  if (len > 65536) {
    Platform::Log::Info("warning:Get a length > 64k in TryGetRaw\n");
    return false;
  }
  if (len < 0) {
    ret = std::string();
    ThrowNegativeCount();
  }
  // Computed after the prefix was read, so it points at the first byte of the text.
  int64_t at = static_cast<int64_t>(m_Head) + start;
  if (at + len > m_Tail) return false;
  ret = Resolve(encoding)->GetString(m_Bytes + at, static_cast<size_t>(len));
  start += static_cast<int32_t>(len);
  return true;
}

// ---- Scrambling ---------------------------------------------------------------------------------

void CBuffer::Encrypt(uint8_t& cipher) {
  // Bytes before m_Head are left alone, and neither mark moves.
  RollingXorCipher::Encrypt(m_Bytes + m_Head, static_cast<size_t>(DataLength()), cipher);
}

void CBuffer::Decrypt(int32_t size, uint8_t& cipher) {
  if (size < 0 || size > m_Tail) throw ArgumentOutOfRangeException("size");
  // Covers the last size bytes before m_Tail, so newly received data can be unscrambled without
  // touching older bytes: with tail 20 and size 5 it works on indexes 15 to 19.
  RollingXorCipher::Decrypt(m_Bytes + m_Tail - size, static_cast<size_t>(size), cipher);
}

}  // namespace GameApp::Engine::Common
