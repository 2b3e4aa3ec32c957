// Drives every CBuffer reader with random bytes, random head positions and random start positions
// (negative and near 2^31 included), and checks what the readers promise: the head never moves,
// a success advances start by no more than the unread bytes, a failure returns zero/null, and the only
// errors are argument errors.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "network/common/ArgumentErrors.h"
#include "network/common/CBuffer.h"
#include "network/common/RollingXorCipher.h"

using GameApp::Engine::Common::ArgumentOutOfRangeException;
using GameApp::Engine::Common::CBuffer;

namespace {

// A cursor over the fuzzer's bytes. Past the end it yields zeros, so an operation that runs short
// of input still gets defined arguments.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<int32_t>(v);
  }
};

// Calls abort directly, so the checks stay active in builds that turn assert off. The do-while
// makes it a single statement, which lets Fixed use it between if and else without braces.
#define CHECK(cond) \
  do {              \
    if (!(cond)) {  \
      std::abort(); \
    }               \
  } while (0)

// A start position: mostly small, sometimes hostile.
int32_t Start(Input& in, int32_t unread) {
  // Five of the eight choices take the default branch, which reaches one past the end: with 10
  // unread bytes it gives 0 to 11. The others give any integer, one of the 16 largest, or -1 to
  // -4.
  switch (in.Byte() % 8) {
    case 0: return in.Int();
    case 1: return INT32_MAX - (in.Byte() % 16);
    case 2: return -static_cast<int32_t>(in.Byte() % 4) - 1;
    default: return unread > 0 ? static_cast<int32_t>(in.Byte()) % (unread + 2) : 0;
  }
}

// Checks one fixed-size reader: success moves the position by exactly sizeof(T) and stays within
// the unread bytes, failure leaves it alone and the value zero.
template <class T>
void Fixed(const CBuffer& buffer, int32_t start) {
  T value{};
  int32_t s = start;
  bool ok = buffer.TryGet(value, s);
  // The sum is formed only after a success, so a refused start near INT32_MAX cannot overflow it.
  if (ok)
    CHECK(s == start + static_cast<int32_t>(sizeof(T)) && s <= buffer.DataLength());
  else
    CHECK(s == start && value == T{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Input in{data, size};
  // Layout: a count of consumed bytes, the payload, then the reader operations.
  uint8_t skip = in.Byte();
  size_t payload = std::min<size_t>(in.Byte() * 4u, size - in.at);
  CBuffer buffer(static_cast<int32_t>(skip + payload), 1 << 20);
  // Filler in front of the payload. Once it is skipped the head is no longer at zero, so a reader
  // that measured from the start of the storage would show up.
  if (skip) buffer.Write(std::vector<uint8_t>(skip, 0xCC).data(), skip);
  if (payload) buffer.Write(data + in.at, static_cast<int32_t>(payload));
  in.at += payload;
  buffer.Skip(skip);
  // Taken once, since no operation below may change them; the check at the end of each round
  // compares against them.
  const int32_t head = buffer.Offset(), tail = buffer.writeIndex(), unread = buffer.DataLength();

  for (int op = 0; op < 64 && in.at < in.size; ++op) {
    int32_t start = Start(in, unread);
    // The readers advance s, while start keeps the original for comparison.
    int32_t s = start;
    // Only the argument error is caught; any other exception leaves the function and ends the run.
    try {
      switch (in.Byte() % 24) {
        case 0: Fixed<uint8_t>(buffer, start); break;
        case 1: Fixed<int16_t>(buffer, start); break;
        case 2: Fixed<uint16_t>(buffer, start); break;
        case 3: Fixed<int32_t>(buffer, start); break;
        case 4: Fixed<uint32_t>(buffer, start); break;
        case 5: Fixed<int64_t>(buffer, start); break;
        case 6: Fixed<uint64_t>(buffer, start); break;
        // The values start out non-zero, so a failed read passes only if the reader itself cleared
        // them.
        case 7: {
          bool b = true;
          if (!buffer.TryGet(b, s)) CHECK(!b);
          double d = 1;
          s = start;
          if (!buffer.TryGet(d, s)) CHECK(d == 0);
          float f = 1;
          s = start;
          if (!buffer.TryGet(f, s)) CHECK(f == 0);
          break;
        }
        // The const reference cannot bind to the overload that advances its position, so this
        // reaches the one that leaves start alone.
        case 8: {
          uint16_t v = 1;
          if (!buffer.TryGet(v, static_cast<const int32_t&>(start))) CHECK(v == 0);
          break;
        }
        case 9:
        case 10:
        case 11: {
          std::optional<std::string> text;
          int kind = (in.Byte() % 4);
          bool ok = kind == 0   ? buffer.TryGet(text, s)
                    : kind == 1 ? buffer.TryGetWString(text, s)
                    : kind == 2 ? buffer.TryGetAString(text, s)
                                : buffer.TryGetRawString(text, s);
          // An empty text still counts as a success, so failure must be told by the missing value
          // and not by the length.
          CHECK(ok == text.has_value());
          if (ok) CHECK(s > start && s <= unread);
          break;
        }
        case 12:
        case 13:
        case 14: {
          std::optional<Platform::ScriptBytes> bytes;
          int kind = (in.Byte() % 3);
          bool ok = kind == 0   ? buffer.TryGetBytes(bytes, s)
                    : kind == 1 ? buffer.TryGetUBytes(bytes, s)
                                : buffer.TryGetABytes(bytes, s);
          CHECK(ok == bytes.has_value());
          if (ok) CHECK(s > start && s <= unread && static_cast<int32_t>(bytes->Size()) <= unread);
          break;
        }
        case 15: {
          uint32_t v = 1;
          if (!buffer.ReadRawUInt32(v, s)) CHECK(v == 0);
          // Checked after failures too: unlike in Fixed, s may have moved then, but by ten bytes
          // at most.
          CHECK(s >= start && s - start <= 10);
          break;
        }
        case 16: {
          uint64_t v = 1;
          if (!buffer.GetRawUInt64(v, s)) CHECK(v == 0);
          CHECK(s >= start && s - start <= 10);
          break;
        }
        // Each read goes on from where the previous one left s. The results go unchecked; what
        // counts is that no call crashes or moves the head.
        case 17: {
          int64_t a;
          int32_t b;
          int16_t c;
          char16_t d;
          uint8_t e;
          uint16_t f;
          buffer.GetRawInt64(a, s);
          buffer.GetRawInt32(b, s);
          buffer.GetRawInt16(c, s);
          buffer.GetRawInt8(d, s);
          buffer.GetRawUInt8(e, s);
          buffer.GetRawUInt16(f, s);
          break;
        }
        case 18: {
          std::optional<Platform::ScriptBytes> bytes;
          // The length comes from the same generator as the position, so it too can be negative or
          // close to 2^31.
          int32_t len = Start(in, unread);
          if (buffer.CopyBytes(bytes, start, len)) CHECK(static_cast<int32_t>(bytes->Size()) == len);
          break;
        }
        case 19: {
          Platform::ScriptBytes out(std::vector<uint8_t>(in.Byte() % 32));
          buffer.Peek(out, start);
          break;
        }
        case 20: (void)buffer.printdata(); break;
        // Here start acts as a byte count, so the exact number of unread bytes still passes: with
        // 10 unread, 10 is true and 11 is false.
        case 21: CHECK(buffer.Peek(start) == (unread >= start)); break;
        case 22: {
          // Scrambling round trip over the last bytes, which leaves the contents as they were.
          int32_t size = start < 0 ? 0 : start % (tail + 1);
          // Copies everything written, not just the scrambled range, so a change outside that
          // range is noticed. With tail 12 and start 20 the size is 20 % 13 = 7, the last seven
          // bytes.
          std::vector<uint8_t> before(buffer.RawData(), buffer.RawData() + tail);
          uint8_t k1 = in.Byte(), k2 = k1;
          GameApp::Engine::Common::RollingXorCipher::EncryptReference(buffer.RawData() + tail - size,
                                                                      static_cast<size_t>(size), k1);
          buffer.Decrypt(size, k2);
          // Both keys advance by the same plain bytes, so they must end equal as well.
          CHECK(k1 == k2 && (before.empty() || std::memcmp(before.data(), buffer.RawData(), before.size()) == 0));
          break;
        }
        default: break;
      }
    } catch (const ArgumentOutOfRangeException&) {
      // Only for negative positions or lengths.
    }
    // Stands outside the try block, so it also holds the readers to this after an argument error.
    CHECK(buffer.Offset() == head && buffer.writeIndex() == tail);
  }
  return 0;
}
