#pragma once
// The rich-text markup parser. Thread-safe: pure functions.
//
// Tags (names case-insensitive, no spaces inside a tag, at most kMaxTagLength code points):
//   <b> <i> <u> <s>            bold, italic, underline, strikethrough (nestable; </b> ... close one level)
//   <color=V> </color>         V: #RGB, #RGBA, #RRGGBB, #RRGGBBAA or black, blue, green, orange, purple,
//                              red, white, yellow; optionally in double quotes
//   <size=N> <size=N%> </size> font size in units or percent of the text's size; N finite, > 0
//   <link="id"> <link=id> </link>
//                              a link with an id; a new <link> ends the open one, the end of the text ends
//                              an open link
//   <br>                       a line break
// Anything else in angle brackets, a known tag with a bad value, and a closing tag with nothing open stay
// in the text as literal characters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/UiMath.h"

namespace Platform {

enum FontStyle : uint8_t {
  kStyleNormal = 0,
  kStyleBold = 1,
  kStyleItalic = 2,
  kStyleUnderline = 4,
  kStyleStrikethrough = 8,
};

inline constexpr size_t kMaxTagLength = 256;

struct MarkupCharacter {
  char32_t character = 0;
  int sourceIndex = 0;  // code point index of the character in the markup text
  uint8_t style = kStyleNormal;
  bool hasColor = false;  // without a <color>, the text's own colour applies
  Color32 color{};
  float fontSize = 0;  // absolute size for layout
  int linkIndex = -1;
};

struct MarkupLink {
  std::string id;
  int firstCharacterIndex = 0;
  int characterCount = 0;
};

struct MarkupResult {
  std::vector<MarkupCharacter> characters;
  std::vector<MarkupLink> links;
};

MarkupResult ParseRichTextMarkup(std::u32string_view text, float baseFontSize);

}  // namespace Platform
