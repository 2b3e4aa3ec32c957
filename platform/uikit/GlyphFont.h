#pragma once
// The built-in font's glyph shapes for the screen: 5 x 7 dots for printable ASCII. Thread-safe: data.
#include <cstdint>

namespace Platform {

inline constexpr int kGlyphColumns = 5;
inline constexpr int kGlyphRows = 7;

// Seven rows, top first, of five bits each (bit 4 is the left column); null for anything but
// printable ASCII (U+0020..U+007E), which the screen draws as a solid block.
const uint8_t* GlyphBitmap(char32_t c);

}  // namespace Platform
