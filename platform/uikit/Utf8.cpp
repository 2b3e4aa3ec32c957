/*
 * Converts between UTF-8 and code points, with one decoder, DecodeOne, behind both conversion and
 * counting so that the two agree on malformed text. Bad input in either direction turns into
 * U+FFFD instead of an error.
 */
#include "platform/uikit/Utf8.h"

namespace Platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i]; advances i past it (at least one byte).
char32_t DecodeOne(std::string_view text, size_t& i) {
  // Read as unsigned, since a plain char may be negative and would fail the range tests below.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra;
  char32_t cp;
  char32_t min;
  // C0 and C1 could only start overlong forms, so they fall through to the last branch with stray
  // continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  size_t k = i + 1;
  for (int n = 0; n < extra; ++n, ++k) {
    if (k >= text.size() || (byte(k) & 0xC0) != 0x80) {
      // The byte that broke the sequence is not consumed: C3 28 gives U+FFFD, then "(".
      i = k;  // the valid prefix is swallowed by one replacement character
      return kReplacement;
    }
    // Each continuation adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
    cp = (cp << 6) | (byte(k) & 0x3F);
  }
  i = k;
  // Catches what the lead byte cannot show: E0 80 AF decodes to 0x2F, below the three-byte minimum
  // 0x800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

std::u32string Utf8ToCodePoints(std::string_view text) {
  std::u32string out;
  // Each code point uses at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) out.push_back(DecodeOne(text, i));
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // U+1F600 becomes F0 9F 98 80.
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string CodePointsToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) AppendUtf8(out, cp);
  return out;
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) DecodeOne(text, i);
  return n;
}

}  // namespace Platform
