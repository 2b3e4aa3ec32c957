#include "platform/engine/TextCodec.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// One rule for every caller: each maximal invalid subpart becomes one U+FFFD.
TEST(TextCodec, MalformedUtf8BecomesOneReplacementPerMaximalSubpart) {
  struct Case {
    std::string bytes;
    std::u32string points;
  } cases[] = {
      {"abc", U"abc"},
      {"\xE4\xBD\xA0\xE5\xA5\xBD", U"你好"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xEF\xBF\xBD", U"\uFFFD"},                  // U+FFFD itself is well-formed
      {"\xC3", U"\uFFFD"},                          // truncated at the end
      {"\xE4\xBD" "a", U"\uFFFDa"},                 // truncated in the middle: the valid prefix is one subpart
      {"a\xFF" "b", U"a\uFFFDb"},                   // a byte that never starts a sequence
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                // overlong lead byte
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},      // overlong three-byte form: E0 cannot take 80
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},      // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80x", U"\uFFFDx"},                        // stray continuation
      {"\xF0\x9F\x98", U"\uFFFD"},                  // four-byte form cut short
      {"a\0b"s, U"a\0b"s},                          // NUL is a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Platform::Utf8ToCodePoints(c.bytes), c.points);
    EXPECT_EQ(Platform::Utf8Length(c.bytes), c.points.size());
    const std::string sanitized = Platform::CodePointsToUtf8(c.points);
    EXPECT_EQ(Platform::SanitizeUtf8(c.bytes), sanitized);
    EXPECT_EQ(Platform::IsValidUtf8(c.bytes), sanitized == c.bytes);
    EXPECT_EQ(Platform::Utf16ToUtf8(Platform::Utf8ToUtf16(c.bytes)), sanitized);
  }
}

TEST(TextCodec, CodePointsThatUtf8CannotCarryBecomeReplacements) {
  std::u32string all = U"a\u00E9\u4F60\U0001F600";
  EXPECT_EQ(Platform::Utf8ToCodePoints(Platform::CodePointsToUtf8(all)), all);
  EXPECT_EQ(Platform::CodePointsToUtf8(std::u32string{0xD800, 0x110000}), R + R);
}

TEST(TextCodec, Utf16PairsAndUnpairedSurrogates) {
  EXPECT_EQ(Platform::Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
  EXPECT_EQ(Platform::Utf16ToUtf8(std::u16string{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Platform::Utf16ToUtf8(std::u16string{u'a', 0xD83D}), "a" + R);     // high surrogate at the end
  EXPECT_EQ(Platform::Utf16ToUtf8(std::u16string{0xDE00, u'b'}), R + "b");     // lone low surrogate
  EXPECT_EQ(Platform::Utf16ToUtf8(std::u16string{0xD83D, u'c'}), R + "c");     // high without its pair
  const uint8_t latin1[] = {'a', 0xE9, 0xFF};
  EXPECT_EQ(Platform::Latin1ToUtf8(latin1, 3), "a\xC3\xA9\xC3\xBF");
}

// Length and prefixes in UTF-16 units agree with converting the whole text, cuts in pairs included.
TEST(TextCodec, Utf16LengthAndPrefixesWithoutConverting) {
  for (const std::string& text : {"a\xE4\xBD\xA0\xF0\x9F\x98\x80z"s, "\xC3x"s, ""s}) {
    const std::u16string units = Platform::Utf8ToUtf16(text);
    EXPECT_EQ(Platform::Utf16Length(text), units.size());
    for (size_t n = 0; n <= units.size() + 2; ++n) {
      std::string prefix = "<";
      Platform::AppendUtf16Prefix(prefix, text, n);
      EXPECT_EQ(prefix, "<" + Platform::Utf16ToUtf8(units.substr(0, std::min(n, units.size())))) << n;
    }
  }
  std::string cut;
  Platform::AppendUtf16Prefix(cut, "a\xF0\x9F\x98\x80", 2);
  EXPECT_EQ(cut, "a" + R) << "half a pair is an unpaired surrogate";
}

TEST(TextCodec, SerializedUtf16AndUtf32) {
  EXPECT_EQ(Platform::DecodeUtf16Bytes("a\0\x3D\xD8\x00\xDE"s, false), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(Platform::DecodeUtf16Bytes("\0a\xD8\x3D\xDE\x00"s, true), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(Platform::DecodeUtf16Bytes("a\0b"s, false), "a" + R);  // a trailing odd byte
  EXPECT_EQ(Platform::DecodeUtf32Bytes("\x00\xF6\x01\x00"s, false), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Platform::DecodeUtf32Bytes("\x00\x00\xD8\x00\x00\x11\x00\x00"s, true), R + R);
  EXPECT_EQ(Platform::DecodeUtf32Bytes("a\0\0\0b"s, false), "a" + R);
  std::string le;
  Platform::AppendUtf16LeBytes(le, "a\xF0\x9F\x98\x80");
  EXPECT_EQ(le, "a\0\x3D\xD8\x00\xDE"s);
}

}  // namespace
