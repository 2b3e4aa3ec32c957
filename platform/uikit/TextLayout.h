#pragma once
// Deterministic text layout, so tests can compute where each character lies. Thread-safe: pure functions.
//
// The built-in font's metrics, in the text's local units for font size s:
// - advance: s for wide characters (CJK ideographs and punctuation, kana, Hangul, full-width forms,
//   emoji), 2 s for a tab, 0 for line breaks and zero-width characters, s / 2 for everything else;
// - line height: 1.2 times the largest font size on the line (an empty line: the size of its break).
// A character's box spans its advance horizontally and its whole line vertically.
//
// Lines end at '\n' or, with word wrapping and a rect width above 0, where the next visible character
// would pass the right edge: at the last break opportunity of the line (after a space, before or after a
// wide character), else before that character. Whitespace may hang past the edge. Lines stack downward
// from the top; alignment places the block and each line (its width without trailing whitespace) in the
// rect.
#include <string_view>
#include <vector>

#include "platform/uikit/UiMath.h"

namespace Platform {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

inline constexpr float kLineHeightFactor = 1.2f;

bool IsWideCharacter(char32_t c);
bool IsWhitespaceCharacter(char32_t c);  // spaces, tabs, line breaks, controls, zero-width characters
float CharacterAdvance(char32_t c, float fontSize);

struct LayoutInput {
  char32_t character = 0;
  float fontSize = 0;
};

struct LayoutSettings {
  Rect rect;
  TextAlignment alignment = TextAlignment::TopLeft;
  bool wordWrapping = true;
};

struct LayoutCharacter {
  Vector2 bottomLeft;
  Vector2 topRight;
  int lineNumber = 0;
};

struct LayoutLine {
  int firstCharacterIndex = 0;
  int characterCount = 0;
  float width = 0;  // without trailing whitespace
  float height = 0;
  float top = 0;  // y of the line's top edge
};

struct LayoutResult {
  std::vector<LayoutCharacter> characters;
  std::vector<LayoutLine> lines;
  Vector2 preferredSize;  // widest line, sum of line heights
};

LayoutResult LayoutText(const std::vector<LayoutInput>& input, const LayoutSettings& settings);

// Width and height the text needs without wrapping.
Vector2 MeasureText(std::u32string_view text, float fontSize);

}  // namespace Platform
