/*
 * Pins down the converter in three steps: the bytes written for each type, the values read back
 * with their index checks, and the hex text. Expected bytes are written out lowest first, so the
 * lists hold on a little-endian host only. Errors are told apart by exception type and, where one
 * type covers several causes, by message or parameter name. Two cases keep a second handle to an
 * array to show whether a call replaced it or wrote into it.
 */
#include "network/common/ZeltConvert.h"

#include <gtest/gtest.h>

#include <cmath>

#include "network/common/ArgumentErrors.h"

namespace GameApp::Engine::Common {
namespace {

using Bytes = std::vector<uint8_t>;
using Platform::ScriptBytes;

// Copies the content into a vector, so that EXPECT_EQ compares bytes rather than array handles.
Bytes Of(const ScriptBytes& b) { return Bytes(b.Bytes(), b.Bytes() + b.Size()); }

TEST(ZeltConvertTest, GetBytesInHostOrder) {
  // ASSERT rather than EXPECT: on another byte order the multi-byte lists below would mismatch, so
  // the test stops here.
  ASSERT_TRUE(ZeltConvert::IsLittleEndian);
  EXPECT_EQ(Of(ZeltConvert::GetBytes(true)), (Bytes{1}));
  EXPECT_EQ(Of(ZeltConvert::GetBytes(u'\u20AC')), (Bytes{0xAC, 0x20}));
  // -2 is 0xFFFE in two's complement, so the low byte FE comes first.
  EXPECT_EQ(Of(ZeltConvert::GetBytes(int16_t{-2})), (Bytes{0xFE, 0xFF}));
  EXPECT_EQ(Of(ZeltConvert::GetBytes(uint16_t{0x1234})), (Bytes{0x34, 0x12}));
  EXPECT_EQ(Of(ZeltConvert::GetBytes(int32_t{-1})), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Of(ZeltConvert::GetBytes(uint32_t{0x01020304})), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(Of(ZeltConvert::GetBytes(int64_t{1})), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Of(ZeltConvert::GetBytes(uint64_t{0x0102030405060708})), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  // 1.0f has the bits 0x3F800000; its two non-zero bytes therefore come last.
  EXPECT_EQ(Of(ZeltConvert::GetBytes(1.0f)), (Bytes{0, 0, 0x80, 0x3F}));
  EXPECT_EQ(Of(ZeltConvert::GetBytes(1.0)), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));

  ZeltConvert::NullableBytes replaced;  // null in, a new array out
  ZeltConvert::GetBytes(replaced, uint16_t{0xBEEF});
  ASSERT_TRUE(replaced);
  EXPECT_EQ(Of(*replaced), (Bytes{0xEF, 0xBE}));
  // A second handle to the two-byte array: it must still read EF BE after the next call, which
  // puts a new array in `replaced`.
  ScriptBytes before = *replaced;
  ZeltConvert::GetBytes(replaced, uint32_t{7});
  EXPECT_EQ(Of(*replaced), (Bytes{7, 0, 0, 0}));
  EXPECT_EQ(Of(before), (Bytes{0xEF, 0xBE}));  // replaced, not written into

  // The 9 at index 1 must survive, since only index 0 is written.
  ZeltConvert::NullableBytes flag = ScriptBytes(Bytes{0, 9});
  ScriptBytes shared = *flag;
  ZeltConvert::GetBytes(flag, true);
  EXPECT_EQ(Of(shared), (Bytes{1, 9}));  // written into the array given
  ZeltConvert::NullableBytes empty = ScriptBytes();
  EXPECT_THROW(ZeltConvert::GetBytes(empty, true), IndexOutOfRangeException);
  ZeltConvert::NullableBytes null;
  EXPECT_THROW(ZeltConvert::GetBytes(null, true), ArgumentNullException);
}

TEST(ZeltConvertTest, ReadersAndTheirChecks) {
  // The ninth byte is 0: it gives ToBoolean a false at index 8 and the reads that end there a zero
  // top byte.
  ZeltConvert::NullableBytes v = ScriptBytes(Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0});
  EXPECT_EQ(ZeltConvert::ToInt32(v, 0), 0x04030201);
  // 5 is the last start that fits four bytes in nine (5 + 4 = 9); the bytes 6, 7, 8, 0 give
  // 0x00080706.
  EXPECT_EQ(ZeltConvert::ToUInt32(v, 5), 0x00080706u);
  EXPECT_EQ(ZeltConvert::ToUInt64(v, 1), 0x0008070605040302u);
  EXPECT_EQ(ZeltConvert::ToInt64(v, 0), 0x0807060504030201);
  EXPECT_EQ(ZeltConvert::ToUInt16(v, 7), 0x0008);
  EXPECT_EQ(ZeltConvert::ToInt16(v, 0), 0x0201);
  EXPECT_EQ(ZeltConvert::ToChar(v, 1), u'\u0302');
  EXPECT_TRUE(ZeltConvert::ToBoolean(v, 0));
  EXPECT_FALSE(ZeltConvert::ToBoolean(v, 8));
  EXPECT_EQ(ZeltConvert::ToSingle(ZeltConvert::GetBytes(2.5f), 0), 2.5f);
  EXPECT_EQ(ZeltConvert::ToDouble(ZeltConvert::GetBytes(-0.25), 0), -0.25);
  EXPECT_EQ(ZeltConvert::Int64BitsToDouble(ZeltConvert::DoubleToInt64Bits(3.75)), 3.75);
  // Sign 0, biased exponent 1023 (0x3FF) and a zero fraction.
  EXPECT_EQ(ZeltConvert::DoubleToInt64Bits(1.0), 0x3FF0000000000000);

  // Returns the message of the expected exception. A call that doesn't throw yields "no error" and
  // so fails the comparison, while another exception type escapes and fails the test.
  auto message = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), "startIndex");
      return e.Message();
    }
    return "no error";
  };
  int32_t len = 9;
  // Start 6 lies inside the array but leaves three bytes for a four-byte read.
  EXPECT_EQ(message([&] { ZeltConvert::ToInt32(v, len - 3); }), "ArgumentOutOfRange_Index");
  // A start equal to the length counts as a bad position here, whereas ToBoolean reports the same
  // start with the other message.
  EXPECT_EQ(message([&] { ZeltConvert::ToInt32(v, len); }), "ArgumentOutOfRange_NeedNonNegNum");
  EXPECT_EQ(message([&] { ZeltConvert::ToInt32(v, -1); }), "ArgumentOutOfRange_NeedNonNegNum");
  EXPECT_EQ(message([&] { ZeltConvert::ToUInt64(v, 2); }), "ArgumentOutOfRange_Index");
  EXPECT_EQ(message([&] { ZeltConvert::ToBoolean(v, -1); }), "ArgumentOutOfRange_NeedNonNegNum");
  EXPECT_EQ(message([&] { ZeltConvert::ToBoolean(v, len); }), "ArgumentOutOfRange_Index");
  // Adding the width to this start would overflow an int32_t, so the position has to be refused
  // before any such sum matters.
  EXPECT_EQ(message([&] { ZeltConvert::ToInt32(v, INT32_MAX); }), "ArgumentOutOfRange_NeedNonNegNum");

  ZeltConvert::NullableBytes null;
  try {
    ZeltConvert::ToUInt32(null, 0);
    ADD_FAILURE();
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "value");
  }
}

TEST(ZeltConvertTest, HexText) {
  ZeltConvert::NullableBytes v = ScriptBytes(Bytes{0x0A, 0xFF, 0x10});
  EXPECT_EQ(ZeltConvert::ToString(v), "0A-FF-10");
  EXPECT_EQ(ZeltConvert::ToString(v, 1), "FF-10");
  EXPECT_EQ(ZeltConvert::ToString(v, 1, 1), "FF");
  // A start equal to the length is a valid empty range; 4, one further, throws below.
  EXPECT_EQ(ZeltConvert::ToString(v, 3), "");
  EXPECT_EQ(ZeltConvert::ToString(v, 0, 0), "");
  EXPECT_EQ(ZeltConvert::ToString(ScriptBytes()), "");
  EXPECT_THROW(ZeltConvert::ToString(v, 2, 2), IndexOutOfRangeException);
  EXPECT_THROW(ZeltConvert::ToString(v, -1, 1), IndexOutOfRangeException);
  EXPECT_THROW(ZeltConvert::ToString(v, 4), IndexOutOfRangeException);
  try {
    // Three characters per byte make 715827883 * 3 = 2147483649, just above INT32_MAX, while one
    // byte less still fits. The array holds three bytes only, so this also shows that the length
    // limit is tested before the range.
    ZeltConvert::ToString(v, 0, 715827883);
    ADD_FAILURE();
  } catch (const ArgumentOutOfRangeException& e) {
    // The text arrives as the parameter name, unlike the reader errors above, which carry it as
    // the message.
    EXPECT_EQ(e.ParamName(), "ArgumentOutOfRange_LengthTooLarge");
  }
  EXPECT_THROW(ZeltConvert::ToString(ZeltConvert::NullableBytes()), ArgumentNullException);
  EXPECT_EQ(ZeltConvert::GetHexValue(9), u'9');
  EXPECT_EQ(ZeltConvert::GetHexValue(10), u'A');
  EXPECT_EQ(ZeltConvert::GetHexValue(15), u'F');
}

}  // namespace
}  // namespace GameApp::Engine::Common
