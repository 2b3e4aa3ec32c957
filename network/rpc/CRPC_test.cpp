/*
 * Tests the packer and unpacker against literal byte sequences, then against each other, and
 * covers their error paths. The table tests build a buffer or value list per row and compare whole
 * results, so a change to the wire layout shows up as a differing byte. The l_pack tests run
 * without a connection and observe the outcome through captured log lines, exceptions and the
 * shared buffer pool. The last tests cover the digit check and the bounds of the value list.
 */
#include "network/rpc/CRPC.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "network/common/ArgumentErrors.h"
#include "network/common/CBufferMgr.h"
#include "network/net/testing/LogCapture.h"

namespace GameApp::Engine::RPC {
namespace {

using Platform::ScriptArray;
using Platform::ScriptBytes;
using Platform::ScriptValue;
using Bytes = std::vector<uint8_t>;

Bytes Unread(const Common::CBuffer& b) { return Bytes(b.ReadPtr(), b.ReadPtr() + b.DataLength()); }

// A failed ASSERT leaves only this helper, not the test that called it.
void Feed(Common::CBuffer& b, const Bytes& bytes) {
  if (bytes.empty()) return;
  ASSERT_EQ(b.Write(bytes.data(), static_cast<int32_t>(bytes.size())), static_cast<int32_t>(bytes.size()));
}

// count is the number of values read, which is below the size of values when the format has
// separators.
struct UnpackCase {
  const char* format;
  Bytes body;
  ScriptArray values;  // one slot per format character
  int32_t count;
};

TEST(CRPCUnpack, EveryFormatCharacterReadsItsLayout) {
  // Integers are little-endian: FE FF is 65534 under 'H' and -2 under 'h'. Any nonzero byte is
  // true under 'b'.
  const UnpackCase cases[] = {
      {"b", {0x01}, {true}, 1},
      {"b", {0x07}, {true}, 1},
      {"b", {0x00}, {false}, 1},
      {"c", {0xFF}, {int32_t(-1)}, 1},
      {"C", {0xFF}, {int32_t(255)}, 1},
      {"h", {0xFE, 0xFF}, {int32_t(-2)}, 1},
      {"H", {0xFE, 0xFF}, {int32_t(65534)}, 1},
      {"i", {0x01, 0x00, 0x00, 0x80}, {std::numeric_limits<int32_t>::min() + 1}, 1},
      {"I", {0xFF, 0xFF, 0xFF, 0xFF}, {uint32_t(4294967295u)}, 1},
      {"f", {0x00, 0x00, 0xC0, 0x3F}, {1.5f}, 1},
      {"d", {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, {1.0}, 1},
      {"s", {0x03, 'a', 'b', 'c'}, {"abc"}, 1},
      {"s", {0x00}, {""}, 1},
      {"S", {0x02, 0x00, 'h', 'i'}, {"hi"}, 1},
      {"A", {0x01, 0x00, 0x00, 0x00, 'x'}, {"x"}, 1},
      {"U", {0x03, 0x00, 0x61, 0x62, 0x63}, {ScriptBytes(Bytes{0x61, 0x62, 0x63})}, 1},
      {"s", {0x06, 0xE4, 0xBD, 0xA0, 0xE5, 0xA5, 0xBD}, {"\xE4\xBD\xA0\xE5\xA5\xBD"}, 1},
      // A malformed sequence becomes U+FFFD.
      {"s", {0x02, 0xC3, 0x28}, {"\xEF\xBF\xBD("}, 1},
      // Separators read nothing and keep their slot empty at the end.
      {"i,i", {1, 0, 0, 0, 2, 0, 0, 0}, {int32_t(1), int32_t(2), ScriptValue()}, 2},
      {"i h", {1, 0, 0, 0, 2, 0}, {int32_t(1), int32_t(2), ScriptValue()}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Common::CBuffer buffer;
    // Two bytes stand before the body, as the function id does in a packed message, so reading
    // starts at index 2 and rpc.len includes them.
    Feed(buffer, {0x2C, 0x01});
    Feed(buffer, c.body);
    // Starts at a value no row expects, so the check below proves that l_unpack set it.
    int64_t nReadLen = -1;
    LuaRPC rpc;
    EXPECT_EQ(CRPC::l_unpack(buffer, 2, nReadLen, c.format, rpc), c.count);
    EXPECT_EQ(nReadLen, static_cast<int64_t>(c.body.size()));
    EXPECT_EQ(rpc.len, static_cast<int32_t>(2 + c.body.size()));
    ASSERT_TRUE(rpc.datas);
    EXPECT_EQ(*rpc.datas, c.values);
    EXPECT_EQ(buffer.DataLength(), static_cast<int32_t>(2 + c.body.size()));  // the head never moves
  }
}

TEST(CRPCUnpack, AnIncompleteBodyReadsNothingUntilItsLastByteArrives) {
  Common::CBuffer buffer;
  // Only three of the four bytes of an 'i' follow the two leading ones. The nonzero nReadLen and
  // rpc.len show that a failed read resets both.
  Feed(buffer, {0x2C, 0x01, 0x05, 0x00, 0x00});
  int64_t nReadLen = 9;
  LuaRPC rpc;
  rpc.len = 9;
  EXPECT_EQ(CRPC::l_unpack(buffer, 2, nReadLen, "i", rpc), -1);
  EXPECT_EQ(nReadLen, 0);
  EXPECT_FALSE(rpc.datas);
  EXPECT_EQ(rpc.len, 0);
  // The head has not moved, so after one more byte the same call with the same index succeeds.
  EXPECT_EQ(buffer.Offset(), 0);
  Feed(buffer, {0x00});
  EXPECT_EQ(CRPC::l_unpack(buffer, 2, nReadLen, "i", rpc), 1);
  EXPECT_EQ((*rpc.datas)[0], ScriptValue(int32_t(5)));
}

TEST(CRPCUnpack, UnknownCharactersAreLoggedAndSkipped) {
  Network::Testing::LogCapture log;
  Common::CBuffer buffer;
  Feed(buffer, {0, 0, 7, 0, 0, 0});
  int64_t n = 0;
  LuaRPC rpc;
  // 'x' and 'q' read no bytes and take no slot, so the 7 lands in slot 0 although 'i' is the
  // second character.
  EXPECT_EQ(CRPC::l_unpack(buffer, 2, n, "xiq", rpc), 1);
  EXPECT_EQ(log.Count("bad argment"), 2);
  EXPECT_EQ((*rpc.datas)[0], ScriptValue(int32_t(7)));
}

TEST(CRPCUnpack, ANegativeFourByteCountIsABrokenStream) {
  Common::CBuffer buffer;
  // The four FF bytes are a count of -1, which no further data could complete, hence an exception
  // and not -1.
  Feed(buffer, {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'a'});
  int64_t n = 0;
  LuaRPC rpc;
  EXPECT_THROW(CRPC::l_unpack(buffer, 2, n, "A", rpc), Common::ArgumentOutOfRangeException);
  // A count near 2^31 is simply incomplete.
  Common::CBuffer big;
  Feed(big, {0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'a'});
  EXPECT_EQ(CRPC::l_unpack(big, 2, n, "A", rpc), -1);
}

struct PackCase {
  const char* format;
  std::vector<ScriptValue> values;
  Bytes bytes;
};

TEST(CRPCPack, EveryFormatCharacterWritesItsLayout) {
  ScriptBytes abc(Bytes{1, 2, 3});
  // Both blocks hold three bytes but count differently: 2 packs the first two bytes, and -1 packs
  // an empty block.
  ScriptBytes partial(Bytes{1, 2, 3});
  partial.count = 2;
  ScriptBytes negative(Bytes{1, 2, 3});
  negative.count = -1;
  // The rows with 2.5, 3.5 and -2.5 pin rounding half to even, giving 2, 4 and -2. In "i,s" the
  // value at the comma's position is never read.
  const PackCase cases[] = {
      {"ih", {1, -2}, {0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF}},
      {"i,s", {5, "not read", "ab"}, {0x05, 0, 0, 0, 0x02, 'a', 'b'}},
      {"c", {-1}, {0xFF}},
      {"C", {255}, {0xFF}},
      {"H", {"65535"}, {0xFF, 0xFF}},
      {"i", {2.5}, {0x02, 0, 0, 0}},
      {"i", {3.5}, {0x04, 0, 0, 0}},
      {"i", {-2.5}, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"i", {"42"}, {0x2A, 0, 0, 0}},
      {"i", {true}, {0x01, 0, 0, 0}},
      {"i", {ScriptValue()}, {0, 0, 0, 0}},
      {"i", {int64_t(-7)}, {0xF9, 0xFF, 0xFF, 0xFF}},
      {"I", {4294967295.0}, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"b", {0}, {0x00}},
      {"b", {7}, {0x01}},
      {"b", {ScriptValue()}, {0x00}},
      {"b", {"TRUE"}, {0x01}},
      {"b", {"false"}, {0x00}},
      {"f", {"1.5"}, {0x00, 0x00, 0xC0, 0x3F}},
      {"f", {2.25}, {0x00, 0x00, 0x10, 0x40}},
      {"d", {1.0}, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"s", {""}, {0x00}},
      {"s", {nullptr}, {0x00}},
      {"S", {ScriptValue()}, {0x00, 0x00}},
      {"A", {""}, {0x00, 0x00, 0x00, 0x00}},
      {"U", {ScriptBytes()}, {0x00, 0x00}},
      {"U", {nullptr}, {0x00, 0x00}},
      {"U", {abc}, {0x03, 0x00, 1, 2, 3}},
      {"U", {partial}, {0x02, 0x00, 1, 2}},
      {"U", {negative}, {0x00, 0x00}},
      {"s", {"\xE4\xBD\xA0\xE5\xA5\xBD"}, {0x06, 0xE4, 0xBD, 0xA0, 0xE5, 0xA5, 0xBD}},
      {"S", {"hi"}, {0x02, 0x00, 'h', 'i'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    RPCParamesList list;
    for (const auto& v : c.values) list.Add(v);
    Common::CBuffer buffer;
    CRPC::PackValues(buffer, c.format, list);
    EXPECT_EQ(Unread(buffer), c.bytes);
  }
}

TEST(CRPCPack, PackedValuesUnpackToThemselves) {
  RPCParamesList list;
  // Values come back in the type the format gives them: the double -40000.0 is packed under 'i'
  // and returns as an int32_t.
  for (ScriptValue v : {ScriptValue(-1), ScriptValue(255), ScriptValue(true), ScriptValue("\xE4\xBD\xA0"),
                        ScriptValue(-40000.0), ScriptValue(ScriptBytes(Bytes{9, 8}))})
    list.Add(v);
  Common::CBuffer buffer;
  // Fills the two bytes that l_unpack is told to skip with index 2.
  buffer.Write(uint16_t(300));
  CRPC::PackValues(buffer, "cCbSiU", list);
  int64_t n = 0;
  LuaRPC rpc;
  ASSERT_EQ(CRPC::l_unpack(buffer, 2, n, "cCbSiU", rpc), 6);
  EXPECT_EQ(*rpc.datas,
            (ScriptArray{int32_t(-1), int32_t(255), true, "\xE4\xBD\xA0", int32_t(-40000), ScriptBytes(Bytes{9, 8})}));
}

TEST(CRPCPack, ValuesThatDoNotFitAreErrors) {
  // Claims five bytes but holds two, which must throw and not read beyond the array.
  ScriptBytes lying(Bytes{1, 2});
  lying.count = 5;
  struct ErrorCase {
    const char* format;
    // Most numbers lie just outside their range, such as 128 for 'c'. 1e300 is finite, so it is
    // the range check that refuses it. An empty byte buffer under 'i' is an error too, unlike an
    // empty value, which packs as 0.
    ScriptValue value;
  } cases[] = {
      {"c", 128},
      {"C", -1},
      {"h", 32768},
      {"H", 65536},
      {"I", -1},
      {"I", uint64_t(1) << 32},
      {"i", "4.5"},
      {"i", "forty"},
      {"i", 1e300},
      {"b", "yes"},
      {"s", 5},
      {"s", std::string(256, 'x')},
      {"S", std::string(65536, 'x')},
      {"U", "text"},
      {"U", lying},
      {"U", ScriptBytes(Bytes(65536))},
      {"i", ScriptBytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    RPCParamesList list;
    list.Add(c.value);
    Common::CBuffer buffer;
    // The exception type depends on the row: overflow_error for ranges, invalid_argument for wrong
    // kinds, length_error for sizes.
    EXPECT_ANY_THROW(CRPC::PackValues(buffer, c.format, list));
  }
  // A list shorter than the format's last value position.
  RPCParamesList one;
  one.Add(1);
  Common::CBuffer buffer;
  // The first 'i' is packed, then reading datas[1] throws from the list itself.
  EXPECT_THROW(CRPC::PackValues(buffer, "ii", one), std::out_of_range);
}

TEST(CRPCPack, AFailedPackSendsNothingAndGivesTheBufferBack) {
  Network::Testing::LogCapture log;
  auto& pool = Common::CBufferMgr::Inst();
  RPCParamesList bad;
  bad.Add(128);
  const size_t before = pool.ReleaseListCount();
  EXPECT_THROW(CRPC::l_pack(300, std::string("c"), nullptr, &bad), std::overflow_error);
  // One more released buffer shows that the error path gave it back. The missing log line shows
  // that the connection branch was not reached.
  EXPECT_EQ(pool.ReleaseListCount(), before + 1);
  EXPECT_EQ(log.Count("* cant get the con"), 0);

  // A message past the pooled buffer's 524288 bytes.
  RPCParamesList blocks;
  // Each block is within the limit of 'U', so only the total can fail. With the id, eight blocks
  // already need 2 + 8 * 65537 = 524298 bytes.
  for (int i = 0; i < 9; ++i) blocks.Add(ScriptBytes(Bytes(65535, 1)));
  EXPECT_THROW(CRPC::l_pack(300, std::string("UUUUUUUUU"), nullptr, &blocks), std::length_error);

  // The format is checked first, so the value list passed here does not matter.
  EXPECT_THROW(CRPC::l_pack(300, std::nullopt, nullptr, &bad), std::invalid_argument);
  EXPECT_THROW(CRPC::l_pack(300, std::string("i"), nullptr, nullptr), std::invalid_argument);
}

TEST(CRPCPack, WithoutAConnectionTheMessageIsLoggedAndDropped) {
  Network::Testing::LogCapture log;
  RPCParamesList list;
  list.Add(1);
  // One value is enough for "iZ", because an unknown character does not index the list.
  EXPECT_EQ(CRPC::l_pack(300, std::string("iZ"), nullptr, &list), 0);
  EXPECT_TRUE(log.Has("bad argment"));
  EXPECT_TRUE(log.Has("* cant get the con from lua stack"));
  log.Clear();
  EXPECT_EQ(CRPC::l_create_pack_cclosure(300, std::string("i"), nullptr, &list), 1);
  // The order matters: the wrapper logs before it calls l_pack, which logs the second line after
  // packing.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"need a EventPipeHandler as 3rd argument\n",
                                                   "* cant get the con from lua stack"}));
}

TEST(CRPC, IsDigitFast) {
  EXPECT_TRUE(CRPC::isdigit_fast('0'));
  EXPECT_TRUE(CRPC::isdigit_fast('9'));
  EXPECT_FALSE(CRPC::isdigit_fast('a'));
  // '/' is the ASCII character right before '0', so this pins the lower bound.
  EXPECT_FALSE(CRPC::isdigit_fast('/'));
}

TEST(RPCParamesList, IndexOutsideTheListIsAnError) {
  RPCParamesList list;
  // A null value still takes a position, so index 0 is valid and index 1 is the first one outside.
  list.Add(nullptr);
  EXPECT_TRUE(list[0].IsNullOrEmpty());
  EXPECT_THROW(list[1], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace GameApp::Engine::RPC
