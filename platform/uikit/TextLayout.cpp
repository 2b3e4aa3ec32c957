/*
 * Turns characters with font sizes into lines and boxes using fixed advance rules, with no state
 * kept between calls. LayoutText first cuts the input into half-open spans, then measures each
 * span, and places the lines last, because vertical alignment needs the total height. MeasureText
 * runs the same code with wrapping off and keeps only the preferred size.
 */
#include "platform/uikit/TextLayout.h"

#include <algorithm>

namespace Platform {

bool IsWideCharacter(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3040 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsWhitespaceCharacter(char32_t c) {
  return c <= 0x20 || c == 0x7F || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200D) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x2060 || c == 0x3000 || c == 0xFEFF;
}

namespace {
bool IsZeroWidth(char32_t c) {
  return c == '\n' || c == '\r' || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF ||
         (c < 0x20 && c != '\t');
}
}  // namespace

float CharacterAdvance(char32_t c, float fontSize) {
  if (IsZeroWidth(c)) return 0;
  if (c == '\t') return 2 * fontSize;
  if (c == 0x3000 || IsWideCharacter(c)) return fontSize;
  return fontSize / 2;
}

LayoutResult LayoutText(const std::vector<LayoutInput>& input, const LayoutSettings& settings) {
  LayoutResult result;
  const int n = static_cast<int>(input.size());
  result.characters.resize(n);
  std::vector<float> advance(n);
  for (int i = 0; i < n; ++i) advance[i] = CharacterAdvance(input[i].character, input[i].fontSize);

  // Split into lines [start, end).
  std::vector<std::pair<int, int>> spans;
  const float maxWidth = settings.rect.width;
  const bool wrap = settings.wordWrapping && maxWidth > 0;
  int start = 0;
  // An index one past a space or wide character; -1 means the current line has no such place yet.
  int breakAt = -1;  // a later line may start here
  float pen = 0;
  for (int i = 0; i < n; ++i) {
    char32_t c = input[i].character;
    if (c == '\n') {
      spans.emplace_back(start, i + 1);
      start = i + 1, breakAt = -1, pen = 0;
      continue;
    }
    bool white = IsWhitespaceCharacter(c);
    // The test on start keeps at least one character on a line, even when it alone is wider than
    // the rect. With width 60 and advances of 10, "abc defg" overflows at f, the break falls at
    // index 4, and d and e move down with f.
    if (wrap && !white && i > start && pen + advance[i] > maxWidth) {
      int newStart = (breakAt > start && breakAt <= i) ? breakAt : i;
      // A wide character may itself begin a line, so the text before it stays where it is.
      if (IsWideCharacter(c)) newStart = i;
      spans.emplace_back(start, newStart);
      start = newStart, breakAt = -1, pen = 0;
      // Characters carried to the new line already take up room on it; in the example above the
      // pen restarts at 20.
      for (int k = start; k < i; ++k) pen += advance[k];
    }
    pen += advance[i];
    if (white)
      breakAt = i + 1;
    else if (IsWideCharacter(c))
      breakAt = i + 1;
  }
  // Empty input and a final line break both yield an empty last line. The emptiness test must
  // precede back(), which needs at least one element.
  if (start < n || spans.empty() || input.back().character == '\n') spans.emplace_back(start, n);

  float total = 0;
  for (auto [s, e] : spans) {
    LayoutLine line;
    line.firstCharacterIndex = s;
    line.characterCount = e - s;
    float size = 0;
    for (int k = s; k < e; ++k) size = std::max(size, input[k].fontSize);
    if (s == e) size = (s > 0) ? input[s - 1].fontSize : (n > 0 ? input[0].fontSize : 0);
    line.height = size * kLineHeightFactor;
    float x = 0;
    for (int k = s; k < e; ++k) {
      x += advance[k];
      // Width advances only at visible characters, so inner spaces count and trailing ones do not.
      if (!IsWhitespaceCharacter(input[k].character)) line.width = x;
    }
    total += line.height;
    result.preferredSize.x = std::max(result.preferredSize.x, line.width);
    result.lines.push_back(line);
  }
  result.preferredSize.y = total;

  const Rect& r = settings.rect;
  // Relies on the enum listing three columns per row: BottomLeft is 6, giving column 0 and row 2.
  int a = static_cast<int>(settings.alignment);
  int column = a % 3, row = a / 3;
  // y grows upward. In a rect from 0 to 100 with 24 of text, the first top is 100, 62 or 24.
  float top = row == 0 ? r.yMax() : row == 1 ? r.yMax() - (r.height - total) / 2 : r.yMin() + total;
  for (int li = 0; li < static_cast<int>(result.lines.size()); ++li) {
    LayoutLine& line = result.lines[li];
    line.top = top;
    float x = column == 0 ? r.xMin() : column == 1 ? r.xMin() + (r.width - line.width) / 2 : r.xMax() - line.width;
    for (int k = line.firstCharacterIndex; k < line.firstCharacterIndex + line.characterCount; ++k) {
      LayoutCharacter& ch = result.characters[k];
      ch.bottomLeft = {x, top - line.height};
      ch.topRight = {x + advance[k], top};
      ch.lineNumber = li;
      x += advance[k];
    }
    top -= line.height;
  }
  return result;
}

Vector2 MeasureText(std::u32string_view text, float fontSize) {
  std::vector<LayoutInput> input;
  input.reserve(text.size());
  for (char32_t c : text) input.push_back({c, fontSize});
  LayoutSettings settings;
  settings.wordWrapping = false;
  return LayoutText(input, settings).preferredSize;
}

}  // namespace Platform
