#include "network/common/CBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/common/ArgumentErrors.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::Common {
namespace {

using Bytes = std::vector<uint8_t>;
using Platform::ScriptBytes;

// The unread bytes of a buffer.
Bytes Unread(const CBuffer& buffer) { return Bytes(buffer.ReadPtr(), buffer.ReadPtr() + buffer.DataLength()); }

// A buffer holding exactly `bytes` as its unread bytes.
void Fill(CBuffer& buffer, const Bytes& bytes) {
  buffer.CleanUp();
  ASSERT_EQ(buffer.Write(bytes.data(), static_cast<int32_t>(bytes.size())), static_cast<int32_t>(bytes.size()));
}

ScriptBytes Script(const Bytes& bytes) { return ScriptBytes(bytes); }

// Captures log lines for the duration of a test.
class LogCapture {
 public:
  LogCapture() {
    Platform::Log::SetOutput([this](Platform::LogLevel level, std::string_view line) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Lines.emplace_back(level, std::string(line));
    });
  }
  ~LogCapture() { Platform::Log::ResetOutput(); }
  std::vector<std::pair<Platform::LogLevel, std::string>> Lines() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Lines;
  }

 private:
  std::mutex m_Mutex;
  std::vector<std::pair<Platform::LogLevel, std::string>> m_Lines;
};

// ---- Positions, room and growth -------------------------------------------------------------------

TEST(CBufferRoom, NewDefaultBufferGrowsByExactlyTheShortfall) {
  CBuffer buffer;
  EXPECT_EQ(buffer.BufferLen(), 1024);
  EXPECT_EQ(buffer.MaxBufferLen(), 524288);
  EXPECT_EQ(buffer.DataLength(), 0);
  EXPECT_EQ(buffer.writeableBytes(), 1023);

  Bytes kilo(1024, 7);
  EXPECT_EQ(buffer.Write(kilo.data(), 1024), 1024);
  EXPECT_EQ(buffer.BufferLen(), 1024);  // CanWrite holds nothing back
  EXPECT_EQ(buffer.writeableBytes(), -1);
  EXPECT_EQ(buffer.Write(uint8_t{9}), 1);
  EXPECT_EQ(buffer.BufferLen(), 1025);
  EXPECT_EQ(buffer.DataLength(), 1025);
}

TEST(CBufferRoom, CompactsBeforeGrowing) {
  CBuffer buffer;
  Bytes first(1000);
  for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>(i);
  buffer.Write(first.data(), 1000);
  ASSERT_TRUE(buffer.Skip(900));  // 100 unread behind 900 consumed
  Bytes more(1000, 0xEE);
  EXPECT_EQ(buffer.Write(more.data(), 1000), 1000);
  EXPECT_EQ(buffer.Offset(), 0);
  EXPECT_EQ(buffer.BufferLen(), 1100);
  Bytes expected(first.begin() + 900, first.end());
  expected.insert(expected.end(), more.begin(), more.end());
  EXPECT_EQ(Unread(buffer), expected);
}

TEST(CBufferRoom, GrowthStopsExactlyAtTheLimit) {
  CBuffer buffer;
  Bytes big(CBuffer::MAX_BUFFER_SIZE - 1, 1);
  ASSERT_EQ(buffer.Write(big.data(), static_cast<int32_t>(big.size())), static_cast<int32_t>(big.size()));
  EXPECT_EQ(buffer.Write(uint8_t{2}), 1);  // exactly 524288 unread
  EXPECT_EQ(buffer.BufferLen(), CBuffer::MAX_BUFFER_SIZE);
  EXPECT_EQ(buffer.Write(uint8_t{3}), 0);  // one more is refused, nothing written
  EXPECT_EQ(buffer.Write(int32_t{3}), 0);
  EXPECT_FALSE(buffer.WriteRawUInt32(1));
  EXPECT_EQ(buffer.DataLength(), CBuffer::MAX_BUFFER_SIZE);
  EXPECT_EQ(buffer.ReadPtr()[CBuffer::MAX_BUFFER_SIZE - 1], 2);
}

TEST(CBufferRoom, OptimizeAndResizeKeepsItsResults) {
  // Growing by twice the target would pass the limit, although 148 more bytes would fit.
  CBuffer full(1900, 2048);
  Bytes bytes(1900, 5);
  full.Write(bytes.data(), 1900);
  EXPECT_FALSE(full.optimizeAndResize(100));
  EXPECT_EQ(full.BufferLen(), 1900);
  EXPECT_EQ(Unread(full), bytes);

  CBuffer roomy(1024, 4096);
  EXPECT_TRUE(roomy.optimizeAndResize(100));  // already there
  roomy.Write(bytes.data(), 1000);
  EXPECT_TRUE(roomy.optimizeAndResize(100));  // 23 left: grows by 200
  EXPECT_EQ(roomy.BufferLen(), 1224);
  EXPECT_GT(roomy.writeableBytes(), 100);
  EXPECT_FALSE(roomy.optimizeAndResize(-1));  // negative targets are refused

  // Success without room: a full buffer at its limit with nothing consumed, target 0.
  CBuffer atLimit(16, 16);
  atLimit.Write(bytes.data(), 16);
  EXPECT_TRUE(atLimit.optimizeAndResize(0));
  EXPECT_EQ(atLimit.writeableBytes(), -1);
  EXPECT_LE(atLimit.ReserveRecvRoom(1), 0);  // the receive path sees the real room
}

TEST(CBufferRoom, ReserveRecvRoomLandsExactlyOnTheLimit) {
  CBuffer buffer(1900, 2048);
  Bytes bytes(1900, 5);
  buffer.Write(bytes.data(), 1900);
  EXPECT_EQ(buffer.ReserveRecvRoom(100), 147);  // to the limit at once, not 2 bytes per pass
  EXPECT_EQ(buffer.BufferLen(), 2048);
  EXPECT_EQ(Unread(buffer), bytes);

  // A receive loop of 1460-byte segments into a default buffer ends at exactly 524287 unread bytes.
  CBuffer recv;
  Bytes segment(1460, 0xAB);
  int passes = 0;
  for (;;) {
    int32_t room = recv.ReserveRecvRoom(static_cast<int32_t>(segment.size()));
    if (room <= 0) break;
    int32_t n = std::min<int32_t>(room, static_cast<int32_t>(segment.size()));
    std::memcpy(recv.WritePtr(), segment.data(), static_cast<size_t>(n));
    recv.moveWriteIndex(n);
    ASSERT_LT(++passes, 1000);
  }
  EXPECT_EQ(recv.BufferLen(), CBuffer::MAX_BUFFER_SIZE);
  EXPECT_EQ(recv.DataLength(), CBuffer::MAX_BUFFER_SIZE - 1);
  EXPECT_LT(passes, 400);  // 524287 / 1460 = 360 full segments, plus the last partial one

  // Consumed bytes are reclaimed before growing.
  ASSERT_TRUE(recv.Skip(10000));
  EXPECT_EQ(recv.ReserveRecvRoom(1460), 10000);  // 524288 - 514287 - 1
  EXPECT_EQ(recv.Offset(), 0);
}

TEST(CBufferRoom, PositionsAndArgumentChecks) {
  CBuffer buffer(8, 8);
  buffer.Write(int32_t{0x04030201});
  EXPECT_FALSE(buffer.Skip(0));
  EXPECT_FALSE(buffer.Skip(-1));
  EXPECT_FALSE(buffer.Skip(5));
  EXPECT_TRUE(buffer.Peek(4));
  EXPECT_FALSE(buffer.Peek(5));
  EXPECT_TRUE(buffer.Skip(1));
  EXPECT_EQ(buffer.Offset(), 1);
  EXPECT_EQ(buffer.DataLength(), 3);
  EXPECT_EQ(buffer.writeIndex(), 4);

  EXPECT_THROW(buffer.moveWriteIndex(5), ArgumentOutOfRangeException);  // past the capacity
  EXPECT_THROW(buffer.moveWriteIndex(-1), ArgumentOutOfRangeException);
  EXPECT_THROW(buffer.moveWriteIndex(INT32_MAX), ArgumentOutOfRangeException);  // no 32-bit wrap
  EXPECT_EQ(buffer.writeIndex(), 4);
  buffer.moveWriteIndex(4);
  EXPECT_EQ(buffer.writeIndex(), 8);

  EXPECT_FALSE(buffer.CanWrite(-1));
  EXPECT_THROW(CBuffer(-1, 10), ArgumentOutOfRangeException);

  uint8_t key = 0;
  EXPECT_THROW(buffer.Decrypt(9, key), ArgumentOutOfRangeException);
  EXPECT_THROW(buffer.Decrypt(-1, key), ArgumentOutOfRangeException);

  buffer.CleanUp();
  EXPECT_EQ(buffer.DataLength(), 0);
  EXPECT_EQ(buffer.Offset(), 0);
  EXPECT_EQ(buffer.writeIndex(), 0);
}

TEST(CBufferRoom, BufferAroundAnArrayUsesItUntilItGrows) {
  ScriptBytes array(Bytes{1, 2, 3, 4});
  CBuffer buffer(array);
  EXPECT_EQ(buffer.DataLength(), 0);  // readable only after the write index moves
  EXPECT_EQ(buffer.BufferLen(), 4);
  EXPECT_EQ(buffer.MaxBufferLen(), 4);
  EXPECT_EQ(buffer.Data().data, array.data);  // the array itself, no copy
  buffer.moveWriteIndex(4);
  uint32_t v = 0;
  int32_t start = 0;
  ASSERT_TRUE(buffer.TryGet(v, start));
  EXPECT_EQ(v, 0x04030201u);
  EXPECT_EQ(buffer.Write(uint8_t{5}), 0);  // it cannot outgrow the array

  // Writes through the buffer land in the caller's array; the first compaction moves to a new one.
  buffer.CleanUp();
  buffer.Write(uint16_t{0xBBAA});
  EXPECT_EQ((*array.data)[0], 0xAA);
  buffer.Skip(1);
  buffer.Write(uint16_t{0xDDCC});  // 2 free, needs 2: no compaction yet
  EXPECT_EQ(buffer.Data().data, array.data);
  buffer.Write(uint8_t{0xEE});  // compacts
  EXPECT_NE(buffer.Data().data, array.data);
  EXPECT_EQ(Unread(buffer), (Bytes{0xBB, 0xCC, 0xDD, 0xEE}));
}

TEST(CBufferRoom, DataStaysValidForItsHolderAcrossGrowth) {
  CBuffer buffer(4, 64);
  buffer.Write(uint32_t{0x11223344});
  ScriptBytes held = buffer.Data();
  Bytes more(40, 9);
  buffer.Write(more.data(), 40);  // grows: a new backing array
  ScriptBytes now = buffer.Data();
  EXPECT_NE(now.data, held.data);
  ASSERT_EQ(held.Size(), 4u);
  EXPECT_EQ(Bytes(held.Bytes(), held.Bytes() + 4), (Bytes{0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(now.Size(), 44u);

  // A write from the buffer's own array while it grows.
  CBuffer self(8, 64);
  self.Write(uint64_t{0x0807060504030201});
  EXPECT_EQ(self.Write(self.RawData(), 8), 8);
  EXPECT_EQ(Unread(self), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CBufferRoom, PrintData) {
  CBuffer buffer;
  EXPECT_EQ(buffer.printdata(), "");
  Fill(buffer, {0x00, 0x0F, 0x10});
  EXPECT_EQ(buffer.printdata(), " 0 f 10");
  Fill(buffer, {0x01, 0x0A, 0xFF});
  EXPECT_EQ(buffer.printdata(), " 1 a ff");
}

TEST(CBufferRoom, CopyBytesCountsFromTheArrayStart) {
  CBuffer buffer;
  Fill(buffer, {10, 11, 12, 13, 14, 15, 16, 17});
  buffer.Skip(2);  // head 2, tail 8
  std::optional<ScriptBytes> ret;
  ASSERT_TRUE(buffer.CopyBytes(ret, 0, 4));
  ASSERT_TRUE(ret);
  EXPECT_EQ(Bytes(ret->Bytes(), ret->Bytes() + ret->Size()), (Bytes{10, 11, 12, 13}));
  EXPECT_FALSE(buffer.CopyBytes(ret, 3, 4));  // DataLength - offset = 3 < 4
  EXPECT_FALSE(ret);
  EXPECT_FALSE(buffer.CopyBytes(ret, INT32_MAX, INT32_MAX));
  EXPECT_THROW(buffer.CopyBytes(ret, -1, 2), ArgumentOutOfRangeException);
  EXPECT_THROW(buffer.CopyBytes(ret, 0, -2), ArgumentOutOfRangeException);
}

TEST(CBufferRoom, PeekIntoAnArray) {
  CBuffer buffer;
  Fill(buffer, {1, 2, 3, 4, 5});
  buffer.Skip(1);
  ScriptBytes out(Bytes(3, 0));
  ASSERT_TRUE(buffer.Peek(out, 1));
  EXPECT_EQ(*out.data, (Bytes{3, 4, 5}));
  EXPECT_FALSE(buffer.Peek(out, 2));
  EXPECT_FALSE(buffer.Peek(out, INT32_MAX));
  EXPECT_THROW(buffer.Peek(out, -1), ArgumentOutOfRangeException);
  EXPECT_EQ(buffer.Offset(), 1);
}

// ---- Fixed-width values -------------------------------------------------------------------------

TEST(CBufferFixed, WritersAreLittleEndianAndReadersReadThemBack) {
  CBuffer buffer;
  EXPECT_EQ(buffer.Write(uint8_t{0xAB}), 1);
  EXPECT_EQ(buffer.Write(true), 1);
  EXPECT_EQ(buffer.Write(false), 1);
  EXPECT_EQ(buffer.Write(u'\u20AC'), 2);
  EXPECT_EQ(buffer.Write(int16_t{-2}), 2);
  EXPECT_EQ(buffer.Write(uint16_t{0x1234}), 2);
  EXPECT_EQ(buffer.Write(int32_t{-2}), 4);
  EXPECT_EQ(buffer.Write(uint32_t{0x89ABCDEF}), 4);
  EXPECT_EQ(buffer.Write(1.5f), 4);
  EXPECT_EQ(buffer.Write(int64_t{-3}), 8);
  EXPECT_EQ(buffer.Write(uint64_t{0x0102030405060708}), 8);
  EXPECT_EQ(buffer.Write(-2.0), 8);
  Bytes expected = {0xAB, 1,    0,    0xAC, 0x20, 0xFE, 0xFF, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD,
                    0xAB, 0x89, 0x00, 0x00, 0xC0, 0x3F, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 8,
                    7,    6,    5,    4,    3,    2,    1,    0,    0,    0,    0,    0,    0,    0,    0xC0};
  EXPECT_EQ(Unread(buffer), expected);

  int32_t start = 0;
  uint8_t u8 = 0;
  bool b1 = false, b2 = true;
  uint16_t ch = 0, u16 = 0;
  int16_t i16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  float f = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  double d = 0;
  ASSERT_TRUE(buffer.TryGet(u8, start));
  ASSERT_TRUE(buffer.TryGet(b1, start));
  ASSERT_TRUE(buffer.TryGet(b2, start));
  ASSERT_TRUE(buffer.TryGet(ch, start));
  ASSERT_TRUE(buffer.TryGet(i16, start));
  ASSERT_TRUE(buffer.TryGet(u16, start));
  ASSERT_TRUE(buffer.TryGet(i32, start));
  ASSERT_TRUE(buffer.TryGet(u32, start));
  ASSERT_TRUE(buffer.TryGet(f, start));
  ASSERT_TRUE(buffer.TryGet(i64, start));
  ASSERT_TRUE(buffer.TryGet(u64, start));
  ASSERT_TRUE(buffer.TryGet(d, start));
  EXPECT_EQ(start, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(buffer.Offset(), 0);  // readers never move the head
  EXPECT_EQ(u8, 0xAB);
  EXPECT_TRUE(b1);
  EXPECT_FALSE(b2);
  EXPECT_EQ(ch, 0x20AC);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(u32, 0x89ABCDEFu);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(i64, -3);
  EXPECT_EQ(u64, 0x0102030405060708u);
  EXPECT_EQ(d, -2.0);
}

TEST(CBufferFixed, ReadersFailWithoutMovingAnything) {
  CBuffer buffer;
  Fill(buffer, {0x34, 0x12, 0x99});
  uint16_t peek = 0;
  EXPECT_TRUE(buffer.TryGet(peek));
  EXPECT_EQ(peek, 0x1234);
  EXPECT_TRUE(buffer.TryGet(peek, 1));
  EXPECT_EQ(peek, 0x9912);
  EXPECT_FALSE(buffer.TryGet(peek, 2));
  EXPECT_EQ(peek, 0);
  const int32_t from = 0;
  EXPECT_TRUE(buffer.TryGet(peek, from));  // a const index peeks

  int32_t start = 0, value = 77;
  EXPECT_FALSE(buffer.TryGet(value, start));  // 3 unread bytes
  EXPECT_EQ(value, 0);
  EXPECT_EQ(start, 0);
  start = INT32_MAX - 1;  // head + start + width would wrap in 32 bits
  EXPECT_FALSE(buffer.TryGet(value, start));
  EXPECT_EQ(start, INT32_MAX - 1);
  start = -1;
  EXPECT_THROW(buffer.TryGet(value, start), ArgumentOutOfRangeException);
  EXPECT_THROW(buffer.TryGet(peek, -1), ArgumentOutOfRangeException);

  Fill(buffer, {0x02});
  bool flag = false;
  start = 0;
  ASSERT_TRUE(buffer.TryGet(flag, start));
  EXPECT_TRUE(flag);  // any non-zero byte is true

  // Positions count from the head.
  Fill(buffer, {0xFF, 0x01, 0x02});
  buffer.Skip(1);
  EXPECT_TRUE(buffer.TryGet(peek));
  EXPECT_EQ(peek, 0x0201);
}

TEST(CBufferFixed, ArrayWriters) {
  CBuffer buffer;
  ScriptBytes bytes(Bytes{1, 2, 3, 4});
  EXPECT_EQ(buffer.Write(bytes), 4);
  EXPECT_EQ(buffer.Write(bytes, 2), 2);
  EXPECT_EQ(buffer.Write(bytes, 0), 0);
  EXPECT_THROW(buffer.Write(bytes, 5), ArgumentOutOfRangeException);
  EXPECT_THROW(buffer.Write(bytes, -1), ArgumentOutOfRangeException);
  std::vector<uint16_t> words = {0x0201, 0x0403};
  EXPECT_EQ(buffer.Write(std::span<const uint16_t>(words), 3), 3);
  EXPECT_THROW(buffer.Write(std::span<const uint16_t>(words), 5), ArgumentOutOfRangeException);
  EXPECT_EQ(Unread(buffer), (Bytes{1, 2, 3, 4, 1, 2, 1, 2, 3}));

  CBuffer small(2, 2);
  EXPECT_EQ(small.Write(bytes), 0);  // no room: nothing written
  EXPECT_EQ(small.DataLength(), 0);
}

// ---- Length-prefixed texts and arrays --------------------------------------------------------------

TEST(CBufferPrefixed, WritersEncodeTheirPrefixes) {
  CBuffer buffer;
  EXPECT_EQ(buffer.Write(""), 1);
  EXPECT_EQ(Unread(buffer), (Bytes{0}));

  Fill(buffer, {});
  EXPECT_EQ(buffer.Write(std::string("ab")), 3);
  EXPECT_EQ(Unread(buffer), (Bytes{2, 'a', 'b'}));

  Fill(buffer, {});
  EXPECT_EQ(buffer.WriteWString("\xE2\x82\xAC"), 4);  // text bytes + 1, as callers expect
  EXPECT_EQ(Unread(buffer), (Bytes{3, 0, 0xE2, 0x82, 0xAC}));

  Fill(buffer, {});
  EXPECT_EQ(buffer.WriteuBytes(Script({9, 8})), 2);
  EXPECT_EQ(buffer.WriteUBytes(Script({7})), 1);
  EXPECT_EQ(Unread(buffer), (Bytes{2, 9, 8, 1, 0, 7}));

  Fill(buffer, {});
  EXPECT_EQ(buffer.Write(std::string(255, 'x')), 256);
  EXPECT_EQ(buffer.WriteWString(std::string(65535, 'y')), 65536);
  EXPECT_EQ(buffer.DataLength(), 256 + 65537);
}

TEST(CBufferPrefixed, TooLongValuesRaiseAndWriteNothing) {
  struct Case {
    std::function<void(CBuffer&)> write;
    std::string message;
  };
  std::vector<Case> cases = {
      {[](CBuffer& b) { b.Write(std::string(256, 'a')); }, "Write:data length is over max length:256"},
      {[](CBuffer& b) { b.WriteWString(std::string(70000, 'a')); },
       "WriteWString:data length is over max length:70000"},
      {[](CBuffer& b) { b.WriteuBytes(ScriptBytes(Bytes(256))); }, "WriteuBytes:data length is over max length:256"},
      {[](CBuffer& b) { b.WriteUBytes(ScriptBytes(Bytes(65536))); },
       "WriteUBytes:data length is over max length:65536"},
      // The prefix counts encoded bytes: 100 three-byte characters are 300 bytes.
      {[](CBuffer& b) {
         std::string text;
         for (int i = 0; i < 100; ++i) text += "\xE2\x82\xAC";
         b.Write(text);
       },
       "Write:data length is over max length:300"},
  };
  for (const auto& c : cases) {
    CBuffer buffer;
    try {
      c.write(buffer);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::length_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(buffer.DataLength(), 0);
  }
}

TEST(CBufferPrefixed, NoRoomForPrefixAndBytesWritesNothing) {
  CBuffer buffer(4, 4);
  EXPECT_EQ(buffer.WriteUBytes(Script({1, 2, 3})), 0);  // needs 5
  EXPECT_EQ(buffer.WriteWString("abc"), 0);
  EXPECT_EQ(buffer.Write(std::string("abcd")), 0);
  EXPECT_EQ(buffer.DataLength(), 0);
  EXPECT_EQ(buffer.Write(std::string("abc")), 4);
}

TEST(CBufferPrefixed, ReadersRoundTrip) {
  CBuffer buffer;
  buffer.Write(std::string("hi"));
  buffer.WriteWString("\xE4\xBD\xA0\xE5\xA5\xBD");
  buffer.Write(int32_t{3});
  buffer.Write(Script({'a', 'b', 'c'}));
  buffer.WriteuBytes(Script({1}));
  buffer.WriteUBytes(Script({2, 3}));
  buffer.Write(int32_t{0});  // an empty 'A' array

  int32_t start = 0;
  std::optional<std::string> text;
  std::optional<ScriptBytes> bytes;
  ASSERT_TRUE(buffer.TryGet(text, start));
  EXPECT_EQ(*text, "hi");
  ASSERT_TRUE(buffer.TryGetWString(text, start));
  EXPECT_EQ(*text, "\xE4\xBD\xA0\xE5\xA5\xBD");
  ASSERT_TRUE(buffer.TryGetAString(text, start));
  EXPECT_EQ(*text, "abc");
  ASSERT_TRUE(buffer.TryGetBytes(bytes, start));
  EXPECT_EQ(*bytes->data, (Bytes{1}));
  ASSERT_TRUE(buffer.TryGetUBytes(bytes, start));
  EXPECT_EQ(*bytes->data, (Bytes{2, 3}));
  ASSERT_TRUE(buffer.TryGetABytes(bytes, start));
  EXPECT_EQ(bytes->Size(), 0u);
  EXPECT_EQ(start, buffer.DataLength());
  EXPECT_FALSE(buffer.TryGetBytes(bytes, start));
  EXPECT_FALSE(bytes);
}

TEST(CBufferPrefixed, ShortReadsAndHowFarStartMoves) {
  struct Case {
    const char* name;
    int width;
    bool text;
    int32_t advancedBy;  // on a short read with the prefix present
  };
  const Case cases[] = {{"TryGet", 1, true, 0},       {"TryGetWString", 2, true, 0}, {"TryGetAString", 4, true, 4},
                        {"TryGetBytes", 1, false, 0}, {"TryGetUBytes", 2, false, 0}, {"TryGetABytes", 4, false, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CBuffer buffer;
    Bytes bytes = {10, 0, 0, 0};  // length 10 in any width
    bytes.resize(static_cast<size_t>(c.width));
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});  // only 5 of the 10 bytes
    Fill(buffer, bytes);
    int32_t start = 0;
    std::optional<std::string> text = "x";
    std::optional<ScriptBytes> array = ScriptBytes();
    bool ok = false;
    switch (c.width * 2 + (c.text ? 1 : 0)) {
      case 3: ok = buffer.TryGet(text, start); break;
      case 5: ok = buffer.TryGetWString(text, start); break;
      case 9: ok = buffer.TryGetAString(text, start); break;
      case 2: ok = buffer.TryGetBytes(array, start); break;
      case 4: ok = buffer.TryGetUBytes(array, start); break;
      case 8: ok = buffer.TryGetABytes(array, start); break;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(start, c.advancedBy);
    EXPECT_FALSE(text && c.text);
    EXPECT_FALSE(array && !c.text);
  }

  // Without the prefix nothing moves.
  CBuffer buffer;
  Fill(buffer, {1, 0});
  int32_t start = 0;
  std::optional<std::string> text;
  EXPECT_FALSE(buffer.TryGetAString(text, start));
  EXPECT_EQ(start, 0);
}

TEST(CBufferPrefixed, FourByteLengthsAreCheckedIn64Bits) {
  for (uint32_t len : {0x7FFFFFFFu, 0x7FFFFFF0u, 0x7FFFFFFCu}) {
    CBuffer buffer;
    buffer.Write(len);
    buffer.Write(uint32_t{0xAAAAAAAA});
    int32_t start = 0;
    std::optional<ScriptBytes> bytes;
    EXPECT_FALSE(buffer.TryGetABytes(bytes, start)) << len;
    EXPECT_EQ(start, 4);
    std::optional<std::string> text;
    start = 0;
    EXPECT_FALSE(buffer.TryGetAString(text, start)) << len;
  }
  // A start near 2^31 with a prefix behind it.
  CBuffer buffer;
  buffer.Write(int32_t{1});
  int32_t start = INT32_MAX - 2;
  std::optional<ScriptBytes> bytes;
  EXPECT_FALSE(buffer.TryGetABytes(bytes, start));
  EXPECT_EQ(start, INT32_MAX - 2);
}

TEST(CBufferPrefixed, NegativeFourByteLengthsAreRefused) {
  CBuffer buffer;
  buffer.Write(int32_t{-1});
  buffer.Write(uint32_t{0});
  int32_t start = 0;
  std::optional<std::string> text;
  EXPECT_THROW(buffer.TryGetAString(text, start), ArgumentOutOfRangeException);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "");
  EXPECT_EQ(start, 4);
  start = 0;
  std::optional<ScriptBytes> bytes = ScriptBytes();
  buffer.Write(INT32_MIN);
  EXPECT_THROW(buffer.TryGetABytes(bytes, start), ArgumentOutOfRangeException);
  EXPECT_FALSE(bytes);
}

TEST(CBufferPrefixed, MalformedUtf8DecodesWithReplacementCharacters) {
  const std::pair<Bytes, std::string> cases[] = {
      {{'a', 0x80, 'b'},
       "a\xEF\xBF\xBD"
       "b"},                                                                           // lone continuation byte
      {{0xC3, 0x28}, "\xEF\xBF\xBD("},                                                 // lead without continuation
      {{0xE2, 0x82}, "\xEF\xBF\xBD"},                                                  // truncated: one maximal subpart
      {{0xF0, 0x9F, 0x98}, "\xEF\xBF\xBD"},                                            // truncated four-byte form
      {{0xC0, 0xAF}, "\xEF\xBF\xBD\xEF\xBF\xBD"},                                      // overlong
      {{0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                    // encoded surrogate
      {{0xF4, 0x90, 0x80, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {{0xFF}, "\xEF\xBF\xBD"},
      {{0xF0, 0x9F, 0x98, 0x80}, "\xF0\x9F\x98\x80"},  // valid four-byte form
  };
  for (const auto& [raw, expected] : cases) {
    CBuffer buffer;
    buffer.Write(static_cast<uint8_t>(raw.size()));
    buffer.Write(raw.data(), static_cast<int32_t>(raw.size()));
    int32_t start = 0;
    std::optional<std::string> text;
    ASSERT_TRUE(buffer.TryGet(text, start));
    EXPECT_EQ(*text, expected);
  }
  // A text that is not valid UTF-8 is written with the same replacements.
  CBuffer buffer;
  EXPECT_EQ(buffer.Write(std::string("a\xFF")), 5);
  EXPECT_EQ(Unread(buffer), (Bytes{4, 'a', 0xEF, 0xBF, 0xBD}));
}

TEST(CBufferPrefixed, EncodingsAndTheDefault) {
  CBuffer buffer;
  EXPECT_EQ(buffer.Write(std::string("A\xE2\x82\xAC"), TextEncoding::Unicode()), 5);
  EXPECT_EQ(Unread(buffer), (Bytes{4, 'A', 0, 0xAC, 0x20}));
  int32_t start = 0;
  std::optional<std::string> text;
  ASSERT_TRUE(buffer.TryGet(text, start, TextEncoding::Unicode()));
  EXPECT_EQ(*text, "A\xE2\x82\xAC");

  const TextEncoding* saved = CBuffer::DefaultEncoding;
  EXPECT_EQ(saved, TextEncoding::UTF8());
  CBuffer::DefaultEncoding = TextEncoding::ASCII();
  Fill(buffer, {});
  buffer.Write(std::string("\xE2\x82\xAC!"));
  EXPECT_EQ(Unread(buffer), (Bytes{2, '?', '!'}));
  CBuffer::DefaultEncoding = saved;
  EXPECT_EQ(TextEncoding::GetEncoding("UTF-8"), TextEncoding::UTF8());
  EXPECT_EQ(TextEncoding::GetEncoding("unicode"), TextEncoding::Unicode());
  EXPECT_EQ(TextEncoding::GetEncoding("koi8-r"), nullptr);
}

// ---- Raw family -----------------------------------------------------------------------------------

TEST(CBufferRaw, VarintEncodings) {
  struct Case {
    std::function<bool(CBuffer&)> write;
    Bytes bytes;
  };
  const Case cases[] = {
      {[](CBuffer& b) { return b.WriteRawUInt32(0); }, {0x00}},
      {[](CBuffer& b) { return b.WriteRawUInt32(127); }, {0x7F}},
      {[](CBuffer& b) { return b.WriteRawUInt32(128); }, {0x80, 0x01}},
      {[](CBuffer& b) { return b.WriteRawUInt32(300); }, {0xAC, 0x02}},
      {[](CBuffer& b) { return b.WriteRawUInt32((1u << 14) - 1); }, {0xFF, 0x7F}},
      {[](CBuffer& b) { return b.WriteRawUInt32(1u << 14); }, {0x80, 0x80, 0x01}},
      {[](CBuffer& b) { return b.WriteRawUInt32(1u << 21); }, {0x80, 0x80, 0x80, 0x01}},
      {[](CBuffer& b) { return b.WriteRawUInt32(1u << 28); }, {0x80, 0x80, 0x80, 0x80, 0x01}},
      {[](CBuffer& b) { return b.WriteRawUInt32(UINT32_MAX); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {[](CBuffer& b) { return b.WriteRawInt32(0); }, {0x00}},
      {[](CBuffer& b) { return b.WriteRawInt32(-1); }, {0x01}},
      {[](CBuffer& b) { return b.WriteRawInt32(1); }, {0x02}},
      {[](CBuffer& b) { return b.WriteRawInt32(-2); }, {0x03}},
      {[](CBuffer& b) { return b.WriteRawInt32(2); }, {0x04}},
      {[](CBuffer& b) { return b.WriteRawInt32(INT32_MIN); }, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {[](CBuffer& b) { return b.WriteRawInt32(INT32_MAX); }, {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}},
      {[](CBuffer& b) { return b.WriteRawUInt8(200); }, {0xC8, 0x01}},
      {[](CBuffer& b) { return b.WriteRawInt8(u'a'); }, {0xC2, 0x01}},  // 2 * 97
      {[](CBuffer& b) { return b.WriteRawInt8(u'\uFFFF'); }, {0xFE, 0xFF, 0x07}},
      {[](CBuffer& b) { return b.WriteRawUInt16(0xFFFF); }, {0xFF, 0xFF, 0x03}},
      {[](CBuffer& b) { return b.WriteRawInt16(-2); }, {0x03}},
      {[](CBuffer& b) { return b.WriteRawInt16(INT16_MIN); }, {0xFF, 0xFF, 0x03}},
      {[](CBuffer& b) { return b.WriteRawUInt64(1ull << 35); }, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
      {[](CBuffer& b) { return b.WriteRawUInt64((1ull << 56) - 1); }, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {[](CBuffer& b) { return b.WriteRawUInt64(1ull << 63); },
       {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
      {[](CBuffer& b) { return b.WriteRawUInt64(UINT64_MAX); },
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
      {[](CBuffer& b) { return b.WriteRawInt64(-1); }, {0x01}},
      {[](CBuffer& b) { return b.WriteRawInt64(INT64_MIN); },
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CBuffer buffer;
    EXPECT_TRUE(cases[i].write(buffer)) << i;
    EXPECT_EQ(Unread(buffer), cases[i].bytes) << i;
  }

  // Lengths at every boundary, both writers, read back by both readers.
  for (int bits = 0; bits <= 64; ++bits) {
    uint64_t v = bits == 64 ? UINT64_MAX : (bits == 0 ? 0 : (1ull << bits) - 1);
    for (uint64_t value : {v, v + 1}) {
      CBuffer buffer;
      ASSERT_TRUE(buffer.WriteRawUInt64(value));
      size_t expectedLen = 1;
      while (expectedLen < 10 && (value >> (7 * expectedLen)) != 0) ++expectedLen;
      EXPECT_EQ(static_cast<size_t>(buffer.DataLength()), expectedLen) << value;
      int32_t start = 0;
      uint64_t back = 0;
      ASSERT_TRUE(buffer.GetRawUInt64(back, start));
      EXPECT_EQ(back, value);
      EXPECT_EQ(start, buffer.DataLength());
    }
  }
}

TEST(CBufferRaw, ReadersOfEveryKind) {
  CBuffer buffer;
  buffer.WriteRawUInt32(UINT32_MAX);
  buffer.WriteRawUInt32(300);  // GetRawUInt8 keeps 44
  buffer.WriteRawUInt32(0x12345);
  buffer.WriteRawInt32(-123456);
  buffer.WriteRawInt16(-300);
  buffer.WriteRawInt8(u'\u4E2D');
  buffer.WriteRawUInt64(1ull << 63);
  buffer.WriteRawInt64(INT64_MIN);
  int32_t start = 0;
  uint32_t u32 = 0;
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  int16_t i16 = 0;
  char16_t c16 = 0;
  uint64_t u64 = 0;
  int64_t i64 = 0;
  ASSERT_TRUE(buffer.ReadRawUInt32(u32, start));
  EXPECT_EQ(u32, UINT32_MAX);
  ASSERT_TRUE(buffer.GetRawUInt8(u8, start));
  EXPECT_EQ(u8, 44);
  ASSERT_TRUE(buffer.GetRawUInt16(u16, start));
  EXPECT_EQ(u16, 0x2345);
  ASSERT_TRUE(buffer.GetRawInt32(i32, start));
  EXPECT_EQ(i32, -123456);
  ASSERT_TRUE(buffer.GetRawInt16(i16, start));
  EXPECT_EQ(i16, -300);
  ASSERT_TRUE(buffer.GetRawInt8(c16, start));
  EXPECT_EQ(c16, u'\u4E2D');
  ASSERT_TRUE(buffer.GetRawUInt64(u64, start));
  EXPECT_EQ(u64, 1ull << 63);
  ASSERT_TRUE(buffer.GetRawInt64(i64, start));
  EXPECT_EQ(i64, INT64_MIN);
  EXPECT_EQ(start, buffer.DataLength());
  EXPECT_FALSE(buffer.GetRawUInt32(u32, start));
}

TEST(CBufferRaw, LongAndTruncatedVarints) {
  CBuffer buffer;
  Bytes minusOne(9, 0xFF);
  minusOne.push_back(0x01);  // -1 as a 64-bit varint
  Fill(buffer, minusOne);
  int32_t start = 0;
  uint32_t u32 = 0;
  ASSERT_TRUE(buffer.ReadRawUInt32(u32, start));
  EXPECT_EQ(u32, UINT32_MAX);
  EXPECT_EQ(start, 10);
  start = 0;
  int32_t i32 = 0;
  ASSERT_TRUE(buffer.GetRawInt32(i32, start));
  EXPECT_EQ(i32, INT32_MIN);  // ZigZag of 2^32 - 1

  Fill(buffer, Bytes(10, 0x80));  // ten bytes with the top bit set
  start = 0;
  u32 = 5;
  EXPECT_FALSE(buffer.ReadRawUInt32(u32, start));
  EXPECT_EQ(u32, 0u);
  EXPECT_EQ(start, 10);
  start = 0;
  uint64_t u64 = 5;
  EXPECT_FALSE(buffer.GetRawUInt64(u64, start));
  EXPECT_EQ(u64, 0u);
  EXPECT_EQ(start, 10);

  Fill(buffer, {0xFF, 0xFF});  // runs out of bytes
  start = 0;
  EXPECT_FALSE(buffer.ReadRawUInt32(u32, start));
  EXPECT_EQ(start, 2);
  start = 0;
  EXPECT_FALSE(buffer.GetRawUInt64(u64, start));
  EXPECT_EQ(start, 2);
  start = -1;
  EXPECT_THROW(buffer.GetRawUInt64(u64, start), ArgumentOutOfRangeException);
}

TEST(CBufferRaw, RawStrings) {
  CBuffer buffer;
  ASSERT_TRUE(buffer.WriteRawString("ab"));
  EXPECT_EQ(Unread(buffer), (Bytes{0x04, 'a', 'b'}));
  ASSERT_TRUE(buffer.WriteRawString("\xE4\xBD\xA0\xE5\xA5\xBD"));
  EXPECT_EQ(buffer.ReadPtr()[3], 0x0C);  // ZigZag of 6
  int32_t start = 0;
  std::optional<std::string> text;
  ASSERT_TRUE(buffer.TryGetRawString(text, start));
  EXPECT_EQ(*text, "ab");
  ASSERT_TRUE(buffer.TryGetRawString(text, start));
  EXPECT_EQ(*text, "\xE4\xBD\xA0\xE5\xA5\xBD");
  EXPECT_EQ(start, buffer.DataLength());

  CBuffer small(4, 4);
  EXPECT_FALSE(small.WriteRawString("abcd"));  // 5 bytes: all or nothing
  EXPECT_EQ(small.DataLength(), 0);

  // Short: the length is there, the bytes are not.
  Fill(buffer, {0x0A, 'a'});
  start = 0;
  EXPECT_FALSE(buffer.TryGetRawString(text, start));
  EXPECT_FALSE(text);
}

TEST(CBufferRaw, RawStringLengthLimits) {
  LogCapture log;
  CBuffer buffer;
  buffer.WriteRawInt64(65537);
  int32_t start = 0;
  std::optional<std::string> text;
  EXPECT_FALSE(buffer.TryGetRawString(text, start));
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, Platform::LogLevel::Info);
  EXPECT_EQ(lines[0].second, "warning:Get a length > 64k in TryGetRaw\n");

  CBuffer exact(70000, 70000);
  exact.WriteRawString(std::string(65536, 'z'));  // 65536 itself is accepted
  start = 0;
  ASSERT_TRUE(exact.TryGetRawString(text, start));
  EXPECT_EQ(text->size(), 65536u);

  Fill(buffer, {});
  buffer.WriteRawInt64(-3);
  start = 0;
  EXPECT_THROW(buffer.TryGetRawString(text, start), ArgumentOutOfRangeException);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "");
}

// ---- Scrambling through the buffer ----------------------------------------------------------------

TEST(CBufferScrambling, EncryptCoversTheUnreadBytesAndDecryptTheLastOnes) {
  Bytes plain(300);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + 3);
  CBuffer out;
  out.Write(uint8_t{0xEE});
  out.Skip(1);  // a consumed byte in front is left alone
  out.Write(plain.data(), 300);
  uint8_t writeKey = 0x5A;
  out.Encrypt(writeKey);
  EXPECT_EQ(out.RawData()[0], 0xEE);
  EXPECT_NE(Unread(out), plain);

  // The receiver gets the bytes in two pieces and unscrambles the new bytes of each.
  CBuffer in;
  uint8_t readKey = 0x5A;
  in.Write(out.ReadPtr(), 123);
  in.Decrypt(123, readKey);
  in.Write(out.ReadPtr() + 123, 177);
  in.Decrypt(177, readKey);
  EXPECT_EQ(Unread(in), plain);
  EXPECT_EQ(readKey, writeKey);
}

}  // namespace
}  // namespace GameApp::Engine::Common
