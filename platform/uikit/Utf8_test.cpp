/*
 * Checks decoding, counting and encoding against hand-written byte strings, including malformed
 * ones.
 */
#include "platform/uikit/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
  struct Case {
    std::string bytes;
    std::u32string points;
  };
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", U"你好"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC3", U"\uFFFD"},              // truncated
      {"\xC3(", U"\uFFFD("},            // missing continuation
      {"\xC0\xAF", U"\uFFFD\uFFFD"},    // overlong lead byte
      {"\xE0\x80\xAF", U"\uFFFD"},      // overlong three-byte form
      {"\xED\xA0\x80", U"\uFFFD"},      // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD"},  // above U+10FFFF
      {"\x80x", U"\uFFFDx"},            // stray continuation
  };
  // Length is checked on the same inputs, because text components rely on the count matching the
  // decoded string even when the bytes are malformed.
  for (const Case& c : cases) {
    EXPECT_EQ(Platform::Utf8ToCodePoints(c.bytes), c.points) << c.bytes;
    EXPECT_EQ(Platform::Utf8Length(c.bytes), c.points.size()) << c.bytes;
  }
}

TEST(Utf8Test, EncodesRoundTripAndReplacesInvalidPoints) {
  // One character for each encoded length, from one byte to four.
  std::u32string all = U"a\u00E9\u4F60\U0001F600";
  EXPECT_EQ(Platform::Utf8ToCodePoints(Platform::CodePointsToUtf8(all)), all);
  // The first surrogate and the first value past U+10FFFF, the lower edges of both rejected
  // ranges; each must come out as its own EF BF BD.
  std::u32string bad = {0xD800, 0x110000};
  EXPECT_EQ(Platform::CodePointsToUtf8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
