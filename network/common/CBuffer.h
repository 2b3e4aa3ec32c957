#pragma once
// Not thread-safe: exactly one thread uses a buffer at a time. A pooled buffer is filled on the main
// thread and belongs to the network thread from the moment its send command is posted until it is
// given back; a stream's receive buffer belongs to the network thread.
//
// CBuffer: a growable byte array with a read head and a write tail. The RPC layer packs outgoing
// messages into it, the network thread collects incoming bytes in it.
//
//   +--------------------+---------------------+-------------------+
//   |  consumed bytes    |   unread bytes      |   room            |
//   +--------------------+---------------------+-------------------+
//   0                m_Head                 m_Tail            m_BufferLen   (<= m_MaxBufferLen)
//
//   0 <= m_Head <= m_Tail <= m_BufferLen; DataLength() == m_Tail - m_Head.
//
// Only Skip and CleanUp move the head; every reader works at a position counted from the head and
// leaves the head alone. A compaction (moving the unread bytes to the front) or a growth replaces the
// backing array and moves head and tail together. Every fixed-width value is little-endian; a float or
// double is its IEEE 754 bits, a bool one byte (1/0; any non-zero byte reads as true), a char one
// UTF-16 code unit. Length prefixes count bytes: no letter or 'u' = 1 byte, 'W' or 'U' = 2 bytes,
// 'A' = 4 bytes (signed).
//
// Positions and lengths that callers supply (scripts, the wire) are checked in 64-bit arithmetic
// before memory is touched; one outside the range an operation accepts raises ArgumentOutOfRangeException
// and changes nothing. A reader that runs out of unread bytes is not an error: it returns false.
//
// `Data()` shares the current backing array (no copy): a holder keeps that array alive across a later
// growth, but after growth it is no longer the buffer's array, so fetch `Data()` again after any call
// that may compact or grow (every writer, CanWrite, optimizeAndResize, ReserveRecvRoom).
#include <atomic>
#include <bit>
#include <cassert>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "network/common/TextEncoding.h"
#include "platform/engine/ScriptValue.h"

namespace GameApp::Engine::Common {

class CBufferMgr;

class CBuffer {
 public:
  static constexpr int32_t DEFAULT_BUFFER_SIZE = 1024;
  static constexpr int32_t MAX_BUFFER_SIZE = 524288;
  // The encoding of string operations that are given none; UTF-8 from start-up, scripts may replace it
  // (main thread only, like the string operations themselves). Never null.
  static const TextEncoding* DefaultEncoding;

  // Delivery hint copied from an engine message by the RPC connection; nothing reads it. Kept across
  // reuse through the pool.
  bool m_bUseEnetUnreliable = false;

  // A zeroed array of BufferLen bytes that may grow to MaxBufferLen; head and tail 0.
  // Throws ArgumentOutOfRangeException for a negative BufferLen.
  explicit CBuffer(int32_t BufferLen = DEFAULT_BUFFER_SIZE, int32_t MaxBufferLen = MAX_BUFFER_SIZE);
  // A buffer around `data` itself (no copy): capacity and limit are its length, head and tail 0, so
  // its contents become readable only after moveWriteIndex. The first compaction or growth moves the
  // unread bytes into a new array.
  explicit CBuffer(const Platform::ScriptBytes& data);
  CBuffer(const CBuffer&) = delete;
  CBuffer& operator=(const CBuffer&) = delete;

  // ---- Positions -------------------------------------------------------------------------------
  int32_t DataLength() const { return m_Tail > m_Head ? m_Tail - m_Head : 0; }
  int32_t Offset() const { return m_Head; }
  // The backing array, shared (count = capacity). See the note on Data() above.
  Platform::ScriptBytes Data() const;
  int32_t writeIndex() const { return m_Tail; }
  // tail += len after len bytes were put into Data() at writeIndex(). Throws
  // ArgumentOutOfRangeException("len") for a negative len or one that would pass the capacity.
  void moveWriteIndex(int32_t len);
  // capacity - tail - 1: the room behind the tail less one byte held back (-1 when the tail is at the
  // capacity).
  int32_t writeableBytes() const { return m_BufferLen - m_Tail - 1; }
  // Makes writeableBytes() exceed target: compacts, then grows by 2 * target. Returns true when the
  // room was already there, or after a compaction that made it, or when the growth succeeded; false
  // when the growth would pass the limit (nothing grows then). Note: true does not promise room for
  // target 0 or 1 (a full buffer compacted with nothing consumed stays full); receivers use
  // ReserveRecvRoom, which reports the real room. A negative target is refused (false).
  bool optimizeAndResize(int32_t target);
  // Makes room for len more bytes behind the tail (nothing held back): compacts when short, then grows
  // by exactly the shortfall. False (nothing changes) when that would pass the limit or len < 0.
  bool CanWrite(int32_t len) {
    if (len >= 0 && m_BufferLen - m_Tail >= len) return true;
    return CanWriteSlow(len);
  }
  // Empties the buffer (head and tail 0); capacity and contents stay.
  void CleanUp() { m_Head = m_Tail = 0; }
  // Consumes len bytes: when 0 < len <= DataLength(), head += len and true; otherwise false, no change.
  bool Skip(int32_t len);
  // True when at least len bytes are unread.
  bool Peek(int32_t len) const { return DataLength() >= len; }
  // Copies buf's length of bytes from head + fromIndex into buf (which shares its array with the
  // caller). False, nothing copied, when fewer bytes lie behind that position. Throws
  // ArgumentOutOfRangeException("fromIndex") for a negative fromIndex.
  bool Peek(const Platform::ScriptBytes& buf, int32_t fromIndex) const;
  // ret = a new array of the len bytes at index `offset` of the backing array (counted from the
  // array's start, not from the head). False and ret null when DataLength() - offset < len. Throws
  // ArgumentOutOfRangeException for a negative offset or len.
  bool CopyBytes(std::optional<Platform::ScriptBytes>& ret, int32_t offset, int32_t len) const;
  // The unread bytes, each as a space and lower-case hex without leading zero (01 0A FF -> " 1 a ff").
  std::string printdata() const;

  // ---- Fixed-width writers: the width on success, 0 (nothing written) when no room -------------
  int32_t Write(uint8_t data) { return WriteFixed(data); }
  int32_t Write(bool data) { return WriteFixed(static_cast<uint8_t>(data ? 1 : 0)); }
  int32_t Write(char16_t data) { return WriteFixed(static_cast<uint16_t>(data)); }
  int32_t Write(int16_t data) { return WriteFixed(data); }
  int32_t Write(uint16_t data) { return WriteFixed(data); }
  int32_t Write(int32_t data) { return WriteFixed(data); }
  int32_t Write(uint32_t data) { return WriteFixed(data); }
  int32_t Write(float data) { return WriteFixed(std::bit_cast<uint32_t>(data)); }
  int32_t Write(int64_t data) { return WriteFixed(data); }
  int32_t Write(uint64_t data) { return WriteFixed(data); }
  int32_t Write(double data) { return WriteFixed(std::bit_cast<uint64_t>(data)); }
  // A plain char would silently pick the int overload; say which width is meant.
  int32_t Write(char data) = delete;
  // All of buf.
  int32_t Write(const Platform::ScriptBytes& buf);
  // The first len bytes of buf. Throws ArgumentOutOfRangeException("len") when len < 0 or len is above
  // buf's length.
  int32_t Write(const Platform::ScriptBytes& buf, int32_t len);
  // The first len bytes of src as its elements lie in memory (host order). Same checks as above.
  template <class T>
  requires std::is_trivially_copyable_v<T> int32_t Write(std::span<const T> src, int32_t len) {
    CheckWriteLength(len, src.size_bytes());
    return WriteBytes(reinterpret_cast<const uint8_t*>(src.data()), len);
  }
  // HOST ONLY, never bound for scripts: len bytes from a native address. The caller guarantees that
  // `data` points at len readable bytes.
  int32_t Write(const uint8_t* data, int32_t len);

  // ---- Prefixed writers (scripts) ---------------------------------------------------------------
  // 1-byte prefix, 0 to 255 text bytes; returns text bytes + 1, or 0 (nothing written) when no room.
  // Throws std::length_error "Write:data length is over max length:<n>" for a longer text.
  int32_t Write(const std::string& data, const TextEncoding* encoding = nullptr);
  int32_t Write(const char* data, const TextEncoding* encoding = nullptr) { return Write(std::string(data), encoding); }
  // 2-byte prefix, 0 to 65535 text bytes; returns text bytes + 1 (not + 2: callers rely on it), or 0.
  // Throws std::length_error "WriteWString:data length is over max length:<n>".
  int32_t WriteWString(const std::string& data, const TextEncoding* encoding = nullptr);
  // 1-byte prefix, 0 to 255 bytes; returns the array's byte count, or 0 when no room.
  // Throws std::length_error "WriteuBytes:data length is over max length:<n>".
  int32_t WriteuBytes(const Platform::ScriptBytes& buf);
  // 2-byte prefix, 0 to 65535 bytes; returns the array's byte count, or 0.
  // Throws std::length_error "WriteUBytes:data length is over max length:<n>".
  int32_t WriteUBytes(const Platform::ScriptBytes& buf);

  // ---- Readers ---------------------------------------------------------------------------------
  // Each reads at head + start and never moves the head. On success it sets the value and advances
  // start by the bytes read. When the bytes are not all unread yet it returns false with the number 0
  // or the text/array null (std::nullopt), start unchanged (but see TryGetAString/TryGetABytes).
  // A negative start throws ArgumentOutOfRangeException("start").

  // Peek of a ushort at head + fromIndex; nothing advances. (A non-const int lvalue picks the
  // advancing form below; pass a constant or a const int to peek.)
  bool TryGet(uint16_t& ret, const int32_t& fromIndex = 0) const;
  bool TryGet(bool& ret, int32_t& start) const;
  bool TryGet(uint8_t& ret, int32_t& start) const { return ReadFixed(ret, start); }
  bool TryGet(int16_t& ret, int32_t& start) const { return ReadFixed(ret, start); }
  bool TryGet(uint16_t& ret, int32_t& start) const { return ReadFixed(ret, start); }
  bool TryGet(int32_t& ret, int32_t& start) const { return ReadFixed(ret, start); }
  bool TryGet(uint32_t& ret, int32_t& start) const { return ReadFixed(ret, start); }
  bool TryGet(int64_t& ret, int32_t& start) const { return ReadFixed(ret, start); }
  bool TryGet(uint64_t& ret, int32_t& start) const { return ReadFixed(ret, start); }
  bool TryGet(float& ret, int32_t& start) const;
  bool TryGet(double& ret, int32_t& start) const;

  // 1-byte length, then that many bytes decoded as text.
  bool TryGet(std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding = nullptr) const;
  // 2-byte length, then the text bytes.
  bool TryGetWString(std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding = nullptr) const;
  // 4-byte signed length, then the text bytes. When the length is there but the bytes are not, start
  // stays advanced by the 4 prefix bytes. A negative length sets ret to "" and throws
  // ArgumentOutOfRangeException("count") (start advanced by 4).
  bool TryGetAString(std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding = nullptr) const;
  // 1-byte length, then a new array of that many bytes.
  bool TryGetBytes(std::optional<Platform::ScriptBytes>& ret, int32_t& start) const;
  // 2-byte length, then the bytes.
  bool TryGetUBytes(std::optional<Platform::ScriptBytes>& ret, int32_t& start) const;
  // 4-byte signed length, then the bytes; start as for TryGetAString. A negative length leaves ret
  // null and throws ArgumentOutOfRangeException("count").
  bool TryGetABytes(std::optional<Platform::ScriptBytes>& ret, int32_t& start) const;

  // ---- Raw family: base-128 varints, ZigZag for signed kinds (scripts) ---------------------------
  // Writers: true when the whole encoding was written, false (nothing written) when no room.
  bool WriteRawUInt32(uint32_t value);
  bool WriteRawInt32(int32_t value);
  bool WriteRawUInt8(uint8_t value);
  // value is an unsigned UTF-16 code unit, so 2 * value is its ZigZag form.
  bool WriteRawInt8(char16_t value);
  bool WriteRawUInt16(uint16_t value);
  bool WriteRawInt16(int16_t value);
  bool WriteRawUInt64(uint64_t value);
  bool WriteRawInt64(int64_t value);
  // Varint of ZigZag64(n), n the UTF-8 byte count of value, then those bytes; all or nothing.
  bool WriteRawString(const std::string& value);

  // Readers: one byte at a time at head + start, each byte advancing start. A failed read (a varint
  // longer than 10 bytes, or running out of unread bytes) returns false with the value 0 and start
  // left past the bytes already read.
  bool ReadRawUInt32(uint32_t& value, int32_t& start) const;
  bool GetRawUInt32(uint32_t& len, int32_t& start) const { return ReadRawUInt32(len, start); }
  bool GetRawUInt8(uint8_t& len, int32_t& start) const;
  bool GetRawUInt16(uint16_t& len, int32_t& start) const;
  bool GetRawInt32(int32_t& len, int32_t& start) const;
  bool GetRawInt16(int16_t& len, int32_t& start) const;
  bool GetRawInt8(char16_t& len, int32_t& start) const;
  bool GetRawUInt64(uint64_t& value, int32_t& start) const;
  bool GetRawInt64(int64_t& len, int32_t& start) const;
  // A ZigZag64 varint length, then that many bytes decoded as text. A length above 65536 logs
  // "warning:Get a length > 64k in TryGetRaw\n" (info) and returns false; a negative length sets ret
  // to "" and throws ArgumentOutOfRangeException("count").
  bool TryGetRawString(std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding = nullptr) const;

  // ---- Scrambling (RollingXorCipher) -----------------------------------------------------------
  // Scrambles the unread bytes in place; cipher is the running key, left at its next value.
  void Encrypt(uint8_t& cipher);
  // Unscrambles in place the last size bytes before the tail. Throws ArgumentOutOfRangeException("size")
  // unless 0 <= size <= tail.
  void Decrypt(int32_t size, uint8_t& cipher);

  // ---- Host only (not bound for scripts) -------------------------------------------------------
  int32_t BufferLen() const { return m_BufferLen; }
  int32_t MaxBufferLen() const { return m_MaxBufferLen; }
  // Raw views of the backing array; valid until the next call that may compact or grow.
  const uint8_t* ReadPtr() const { return m_Bytes + m_Head; }
  uint8_t* WritePtr() { return m_Bytes + m_Tail; }
  const uint8_t* RawData() const { return m_Bytes; }
  uint8_t* RawData() { return m_Bytes; }
  // Room for a receive of up to `wanted` bytes (wanted < 1 counts as 1): when writeableBytes() is
  // below wanted, compacts, then grows by 2 * wanted, or to exactly the limit when that would pass it.
  // Returns writeableBytes() afterwards: the real room to receive into, <= 0 when the buffer is full
  // at its limit (a stream then cannot progress).
  int32_t ReserveRecvRoom(int32_t wanted);

 private:
  friend class CBufferMgr;

  // The only place the backing array changes: capacity += size (size >= 0), unread bytes moved to the
  // front of a new zeroed array. False, nothing changes, when the new capacity passes the limit.
  // Resize(0) is the compaction.
  bool Resize(int64_t size);
  bool CanWriteSlow(int32_t len);
  // 0 <= head <= tail <= capacity, checked in debug builds after each change of the positions.
  void AssertInvariants() const {
    assert(0 <= m_Head && m_Head <= m_Tail && m_Tail <= m_BufferLen);
    assert(m_Buffer && static_cast<size_t>(m_BufferLen) <= m_Buffer->size());
  }
  int32_t WriteBytes(const uint8_t* data, int32_t len);
  static void CheckWriteLength(int32_t len, size_t available);
  static void CheckStart(int32_t start, const char* name = "start");
  // A length prefix of `width` bytes (1, 2 or 4) at head + start and the bytes it counts.
  enum class Prefixed { Ok, Short, Negative };
  Prefixed ReadPrefixed(int width, int32_t& start, const uint8_t** bytes, int32_t* len) const;
  bool ReadText(int width, std::optional<std::string>& ret, int32_t& start, const TextEncoding* encoding) const;
  bool ReadBytes(int width, std::optional<Platform::ScriptBytes>& ret, int32_t& start) const;
  // The byte count written (prefix excluded), or -1 when there is no room.
  int32_t WritePrefixed(int width, const uint8_t* data, size_t n, const char* what);
  static const TextEncoding* Resolve(const TextEncoding* encoding);

  template <class T>
  static void StoreLE(uint8_t* p, T v) {
    if constexpr (std::endian::native == std::endian::big) v = ByteSwap(v);
    std::memcpy(p, &v, sizeof(T));
  }
  template <class T>
  static T LoadLE(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) v = ByteSwap(v);
    return v;
  }
  template <class T>
  static T ByteSwap(T v) {
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(v), r = 0;
    for (size_t i = 0; i < sizeof(T); ++i) r = static_cast<U>((r << 8) | ((u >> (8 * i)) & 0xFF));
    return static_cast<T>(r);
  }
  template <class T>
  int32_t WriteFixed(T v) {
    constexpr int32_t kWidth = sizeof(T);
    if (!CanWrite(kWidth)) return 0;
    StoreLE(m_Bytes + m_Tail, v);
    m_Tail += kWidth;
    return kWidth;
  }
  template <class T>
  bool ReadFixed(T& ret, int32_t& start) const {
    CheckStart(start);
    constexpr int64_t kWidth = sizeof(T);
    int64_t at = static_cast<int64_t>(m_Head) + start;
    if (at + kWidth > m_Tail) {
      ret = T{};
      return false;
    }
    ret = LoadLE<T>(m_Bytes + at);
    start += static_cast<int32_t>(kWidth);
    return true;
  }
  bool WriteVarint(uint64_t value);
  bool ReadVarint32(uint32_t& value, int32_t& start) const;
  bool ReadVarint64(uint64_t& value, int32_t& start) const;

  // Fields in the order of the data model (m_bUseEnetUnreliable is public, above).
  std::shared_ptr<std::vector<uint8_t>> m_Buffer;
  int32_t m_BufferLen = 0;
  int32_t m_MaxBufferLen = 0;
  int32_t m_Head = 0;
  int32_t m_Tail = 0;
  // m_Buffer->data(), cached for the hot paths.
  uint8_t* m_Bytes = nullptr;
  // Pool bookkeeping (CBufferMgr): 0 = held by its user, 1 = held by a send, 2 = given back.
  std::atomic<uint8_t> m_PoolState{0};
};

}  // namespace GameApp::Engine::Common
