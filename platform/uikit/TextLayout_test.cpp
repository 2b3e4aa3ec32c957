/*
 * Checks the layout against coordinates worked out by hand: character metrics, box positions, line
 * breaking and alignment. The cases share one input helper and no state.
 */
#include "platform/uikit/TextLayout.h"

#include <gtest/gtest.h>

#include "platform/engine/TextCodec.h"

namespace {

using namespace Platform;

// At the default size 20 a narrow character advances 10, a wide one 20, and a line is 24 high.
std::vector<LayoutInput> Input(std::string_view text, float size = 20) {
  std::vector<LayoutInput> in;
  for (char32_t c : Utf8ToCodePoints(text)) in.push_back({c, size});
  return in;
}

TEST(TextLayoutTest, Metrics) {
  EXPECT_EQ(CharacterAdvance('a', 20), 10);
  EXPECT_EQ(CharacterAdvance(U'你', 20), 20);
  EXPECT_EQ(CharacterAdvance(U'，', 20), 20);
  EXPECT_EQ(CharacterAdvance('\t', 20), 40);
  EXPECT_EQ(CharacterAdvance('\n', 20), 0);
  EXPECT_EQ(CharacterAdvance(0x200B, 20), 0);
  EXPECT_TRUE(IsWhitespaceCharacter(' '));
  EXPECT_TRUE(IsWhitespaceCharacter(0x3000));
  EXPECT_FALSE(IsWhitespaceCharacter(U'你'));
}

TEST(TextLayoutTest, TopLeftBoxesFollowAdvancesAndLines) {
  LayoutSettings s;
  s.rect = {-100, -50, 200, 100};
  LayoutResult r = LayoutText(Input("ab\n你"), s);
  ASSERT_EQ(r.lines.size(), 2u);
  // The rect's top is -50 + 100 = 50, so the first line reaches from 50 down to 26.
  EXPECT_EQ(r.characters[0].bottomLeft, (Vector2{-100, 26}));
  EXPECT_EQ(r.characters[0].topRight, (Vector2{-90, 50}));
  EXPECT_EQ(r.characters[1].bottomLeft, (Vector2{-90, 26}));
  // Index 3, because the line break at index 2 has a box of its own, with zero width.
  EXPECT_EQ(r.characters[3].bottomLeft, (Vector2{-100, 2}));
  EXPECT_EQ(r.characters[3].topRight, (Vector2{-80, 26}));
  EXPECT_EQ(r.characters[3].lineNumber, 1);
  EXPECT_EQ(r.preferredSize, (Vector2{20, 48}));
}

TEST(TextLayoutTest, WrapsAtSpacesAndBetweenWideCharacters) {
  LayoutSettings s;
  s.rect = {0, 0, 60, 100};  // six narrow characters
  LayoutResult r = LayoutText(Input("abc defg hi"), s);
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0].firstCharacterIndex, 0);
  EXPECT_EQ(r.lines[0].characterCount, 4);  // "abc " keeps its space
  EXPECT_EQ(r.lines[0].width, 30);
  // On this line h still fits, ending exactly at 60; i does not, and the break after the space
  // takes h down too.
  EXPECT_EQ(r.lines[1].firstCharacterIndex, 4);
  EXPECT_EQ(r.characters[4].bottomLeft.x, 0);

  // Three advances of 20 fill the 60 exactly, which does not count as overflow.
  LayoutResult cjk = LayoutText(Input("你好世界和平"), s);  // three per line
  ASSERT_EQ(cjk.lines.size(), 2u);
  EXPECT_EQ(cjk.lines[1].firstCharacterIndex, 3);

  LayoutResult word = LayoutText(Input("abcdefghij"), s);  // no break opportunity: break before the overflow
  ASSERT_EQ(word.lines.size(), 2u);
  EXPECT_EQ(word.lines[1].firstCharacterIndex, 6);

  s.wordWrapping = false;
  EXPECT_EQ(LayoutText(Input("abcdefghij"), s).lines.size(), 1u);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheRect) {
  LayoutSettings s;
  s.rect = {0, 0, 100, 100};
  s.alignment = TextAlignment::Center;
  LayoutResult r = LayoutText(Input("ab"), s);
  // The line is 20 wide, so x is (100 - 20) / 2 = 40; the block's top is 62 and its bottom 38.
  EXPECT_EQ(r.characters[0].bottomLeft, (Vector2{40, 38}));
  s.alignment = TextAlignment::BottomRight;
  r = LayoutText(Input("ab "), s);  // trailing space does not count
  EXPECT_EQ(r.characters[0].bottomLeft, (Vector2{80, 0}));
  // Even empty input produces a line, so callers can rely on at least one.
  EXPECT_EQ(LayoutText({}, s).lines.size(), 1u);
}

}  // namespace
