#pragma once
// UTF-8 <-> code points for the text components, which count characters, never bytes.
// Thread-safe: pure functions.
#include <string>
#include <string_view>

namespace Platform {

// Decodes UTF-8 into code points. A malformed sequence (bad lead byte, missing continuation, overlong
// form, surrogate, value above U+10FFFF) becomes one U+FFFD per offending byte run, so no input fails.
std::u32string Utf8ToCodePoints(std::string_view text);
// Encodes code points as UTF-8; a surrogate or a value above U+10FFFF is written as U+FFFD.
std::string CodePointsToUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
// Number of code points in UTF-8 text (as Utf8ToCodePoints would count them).
size_t Utf8Length(std::string_view text);

}  // namespace Platform
