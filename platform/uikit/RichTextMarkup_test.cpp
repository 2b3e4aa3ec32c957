/*
 * Checks the markup parser on short strings, from the text that remains after tags are removed to
 * the attributes and link ranges of single characters. Parse converts UTF-8 to code points first,
 * so expected positions count code points, not bytes, and Plain turns the resulting characters
 * back into UTF-8 for comparison.
 */
#include "platform/uikit/RichTextMarkup.h"

#include <gtest/gtest.h>

#include "platform/engine/TextCodec.h"

namespace {

using namespace Platform;

std::string Plain(const MarkupResult& r) {
  std::u32string s;
  for (const auto& c : r.characters) s.push_back(c.character);
  return CodePointsToUtf8(s);
}

// With the default base of 20, a size of 150% is expected as 30.
MarkupResult Parse(std::string_view text, float size = 20) { return ParseRichTextMarkup(Utf8ToCodePoints(text), size); }

TEST(RichTextMarkupTest, KnownTagsAreRemovedAndEverythingElseStaysLiteral) {
  struct Case {
    std::string markup;
    std::string plain;
  };
  // Refusals come from different steps: "</b=1>" fails in splitting the tag because a closing tag
  // takes no value, while "<b=1>" splits well and is refused when applied.
  const Case cases[] = {
      {"<b>bold</b> <i>it</i> <u>u</u> <s>s</s>", "bold it u s"},
      {"<B>x</B>", "x"},
      {"<color=#ff0000>r</color><color=red>r</color><color=\"#0f08\">g</color>", "rrg"},
      {"<size=30>big</size><size=50%>half</size>", "bighalf"},
      {"a<br>b", "a\nb"},
      {"<unknown>x</unknown>", "<unknown>x</unknown>"},
      {"</b>x", "</b>x"},  // nothing open
      {"</color></size></link>", "</color></size></link>"},
      {"<color=nope>x", "<color=nope>x"},  // bad value
      {"<size=-3>x<size=0>y<size=abc>z", "<size=-3>x<size=0>y<size=abc>z"},
      {"<b=1>x</b=1>", "<b=1>x</b=1>"},
      {"<color = red>x", "<color = red>x"},
      {"a < b > c <", "a < b > c <"},
      {"<1.5>", "<1.5>"},
      {"<b", "<b"},
      {"<link=\"unterminated>x", "<link=\"unterminated>x"},
      {"<<b>>", "<>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Plain(Parse(c.markup)), c.plain) << c.markup;
}

TEST(RichTextMarkupTest, CharactersCarryStyleColourSizeAndSourcePosition) {
  MarkupResult r = Parse("a<b><color=#10203040>b<size=150%>c</size></color></b>d", 20);
  ASSERT_EQ(r.characters.size(), 4u);
  const auto& a = r.characters[0];
  EXPECT_EQ(a.style, kStyleNormal);
  EXPECT_FALSE(a.hasColor);
  EXPECT_EQ(a.fontSize, 20);
  EXPECT_EQ(a.sourceIndex, 0);
  const auto& b = r.characters[1];
  EXPECT_EQ(b.style, kStyleBold);
  EXPECT_TRUE(b.hasColor);
  EXPECT_EQ(b.color, (Color32{0x10, 0x20, 0x30, 0x40}));
  // The 'a' takes index 0, <b> takes 1 to 3 and the 17 code points of the colour tag take 4 to 20.
  EXPECT_EQ(b.sourceIndex, 21);
  EXPECT_EQ(r.characters[2].fontSize, 30);
  EXPECT_EQ(r.characters[3].style, kStyleNormal);
  EXPECT_FALSE(r.characters[3].hasColor);

  // Nested colours restore the outer one; nested bold needs two closings.
  MarkupResult n = Parse("<b><b>x</b>y</b>z<color=red><color=blue>1</color>2</color>3");
  // Characters are numbered without tags: x, y, z, 1, 2, 3 are 0 to 5. The y follows one of two
  // closings and is still bold.
  EXPECT_EQ(n.characters[1].style, kStyleBold);
  EXPECT_EQ(n.characters[2].style, kStyleNormal);
  EXPECT_EQ(n.characters[3].color, (Color32{0, 0, 255, 255}));
  EXPECT_EQ(n.characters[4].color, (Color32{255, 0, 0, 255}));
  EXPECT_FALSE(n.characters[5].hasColor);
}

TEST(RichTextMarkupTest, LinksRecordIdAndCharacterRange) {
  MarkupResult r = Parse("Read <link=\"1\">用户协议</link> and <link=2>privacy</link><link=\"\">x<link=3>y");
  ASSERT_EQ(r.links.size(), 4u);
  EXPECT_EQ(r.links[0].id, "1");
  EXPECT_EQ(r.links[0].firstCharacterIndex, 5);
  EXPECT_EQ(r.links[0].characterCount, 4);
  EXPECT_EQ(r.links[1].id, "2");
  // "Read " fills 0 to 4, the four Chinese characters 5 to 8 and " and " 9 to 13, so the second
  // link starts at 14.
  EXPECT_EQ(r.links[1].firstCharacterIndex, 14);
  EXPECT_EQ(r.links[1].characterCount, 7);
  EXPECT_EQ(r.links[2].id, "");  // ended by the next link
  EXPECT_EQ(r.links[2].characterCount, 1);
  EXPECT_EQ(r.links[3].id, "3");  // ended by the end of the text
  EXPECT_EQ(r.links[3].characterCount, 1);
  EXPECT_EQ(r.characters[4].linkIndex, -1);
  EXPECT_EQ(r.characters[5].linkIndex, 0);
  EXPECT_EQ(r.characters[8].linkIndex, 0);
  EXPECT_EQ(r.characters[9].linkIndex, -1);
}

TEST(RichTextMarkupTest, OverlongTagIsLiteral) {
  // The id alone exceeds the limit, so the '>' is out of reach of the lookahead.
  std::string longId(kMaxTagLength + 10, 'x');
  MarkupResult r = Parse("<link=" + longId + ">a");
  EXPECT_TRUE(r.links.empty());
  // Every code point stays: 6 for "<link=", the id, and 2 for ">a".
  EXPECT_EQ(r.characters.size(), 6 + longId.size() + 2);
}

}  // namespace
