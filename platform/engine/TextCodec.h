#pragma once
// The one UTF-8 / UTF-16 / UTF-32 codec of the host. Thread-safe: pure functions.
//
// One rule for malformed input everywhere: nothing fails; each maximal invalid subpart of a UTF-8
// sequence (the Unicode standard's recommended practice: a lead byte with the continuation bytes that
// could still have completed it) becomes one U+FFFD, an unpaired UTF-16 surrogate becomes one U+FFFD,
// and a code point that UTF-8 cannot carry (a surrogate, or above U+10FFFF) is written as U+FFFD.
// U+FFFD itself (EF BF BD) is well-formed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one code point at bytes[*pos] and advances *pos past it (at least one byte).
// REQUIRES: *pos < n.
char32_t Utf8Next(const uint8_t* bytes, size_t n, size_t* pos);
inline char32_t Utf8Next(std::string_view text, size_t* pos) {
  return Utf8Next(reinterpret_cast<const uint8_t*>(text.data()), text.size(), pos);
}

// Appends `cp` as UTF-8 (U+FFFD for a surrogate or a value above U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
// `bytes` as well-formed UTF-8, appended to `out` (well-formed input is copied as it is).
void AppendSanitizedUtf8(std::string& out, std::string_view bytes);
std::string SanitizeUtf8(std::string_view bytes);

// Code points of UTF-8 text, and back.
std::u32string Utf8ToCodePoints(std::string_view text);
std::string CodePointsToUtf8(std::u32string_view points);
// Number of code points Utf8ToCodePoints gives.
size_t Utf8Length(std::string_view text);

// UTF-16 code units of UTF-8 text (malformed UTF-8 becomes U+FFFD first), and back.
std::u16string Utf8ToUtf16(std::string_view text);
void AppendUtf16AsUtf8(std::string& out, const char16_t* units, size_t n);
std::string Utf16ToUtf8(std::u16string_view units);
// Number of UTF-16 code units of UTF-8 text (as Utf8ToUtf16 would give), without converting it.
size_t Utf16Length(std::string_view text);
// The first `units` UTF-16 code units of UTF-8 text, as UTF-8 (what Utf16ToUtf8 gives for that prefix
// of Utf8ToUtf16(text)): a cut inside a surrogate pair ends in U+FFFD; more units than the text has
// give the whole (sanitized) text. Appends to `out`.
void AppendUtf16Prefix(std::string& out, std::string_view text, size_t units);
// Each byte is the code point of the same value (ISO 8859-1, as V8's one-byte strings hold it).
std::string Latin1ToUtf8(const uint8_t* bytes, size_t n);

// Serialized UTF-16 / UTF-32 (no byte order mark) as UTF-8. A trailing partial unit is one U+FFFD.
std::string DecodeUtf16Bytes(std::string_view bytes, bool bigEndian);
std::string DecodeUtf32Bytes(std::string_view bytes, bool bigEndian);
// UTF-8 text as UTF-16 little-endian bytes (no byte order mark), appended to `out`.
void AppendUtf16LeBytes(std::string& out, std::string_view text);

}  // namespace Platform
