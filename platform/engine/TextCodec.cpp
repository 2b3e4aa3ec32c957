/*
 * Converts text between UTF-8, UTF-16, UTF-32 and Latin-1. Multi-byte UTF-8 is read by Utf8Next,
 * which moves the caller's index forward by at least one byte per call, so the loops built on it
 * end. Encoding goes through AppendUtf8, while the sanitizer copies well-formed bytes unchanged.
 * Since both report bad input as kReplacementChar, code that must tell it from a genuine U+FFFD
 * also asks IsEncodedReplacement. No state is kept between calls, and the Append functions add to
 * what out already holds.
 */
#include "platform/engine/TextCodec.h"

namespace Platform {

char32_t Utf8Next(const uint8_t* s, size_t n, size_t* pos) {
  size_t i = *pos;
  const uint8_t b0 = s[i];
  if (b0 < 0x80) {
    *pos = i + 1;
    return b0;
  }
  int need;
  char32_t cp;
  // Only the second byte's range depends on the lead byte. Narrowing it here rejects overlong
  // forms, surrogates and values above U+10FFFF early, so the finished cp needs no check.
  uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  // C0 and C1 could only begin overlong forms of ASCII, so they fall to the last branch with stray
  // continuation bytes and F5 to FF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // no overlong forms
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    *pos = i + 1;
    return kReplacementChar;
  }
  ++i;
  for (int k = 0; k < need; ++k, ++i) {
    const uint8_t lower = k == 0 ? lo : 0x80, upper = k == 0 ? hi : 0xBF;
    // The offending byte is left unread because it may start a character of its own: E4 BD 61
    // gives U+FFFD and then 'a'. In E0 80 AF only E0 is consumed, so the three bytes give three
    // replacements.
    if (i >= n || s[i] < lower || s[i] > upper) {
      *pos = i;  // the maximal invalid subpart ends before the offending byte
      return kReplacementChar;
    }
    // Each continuation byte adds six bits: F0 9F 98 80 takes cp through 0, 0x1F, 0x7D8 and
    // 0x1F600.
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  *pos = i;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Replacing first means the branches below see only encodable values; U+FFFD itself takes the
  // three-byte branch.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+4F60 splits into 4, 0x3D and 0x20, giving E4 BD A0.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {
// Whether the sequence s[at, end) that decoded to U+FFFD is U+FFFD itself rather than malformed input.
bool IsEncodedReplacement(const uint8_t* s, size_t at, size_t end) {
  // The length is tested first so that no byte past end is read; a truncated EF BF has length 2
  // and counts as malformed.
  return end - at == 3 && s[at] == 0xEF && s[at + 1] == 0xBF && s[at + 2] == 0xBD;
}
}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    const size_t at = i;
    if (Utf8Next(s, n, &i) == kReplacementChar && !IsEncodedReplacement(s, at, i)) return false;
  }
  return true;
}

void AppendSanitizedUtf8(std::string& out, std::string_view bytes) {
  const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    size_t run = i;  // runs of ASCII are copied as they are
    while (run < n && s[run] < 0x80) ++run;
    out.append(bytes.data() + i, run - i);
    i = run;
    // Text that ends in ASCII leaves no byte for Utf8Next, which reads one unconditionally.
    if (i >= n) break;
    const size_t at = i;
    if (Utf8Next(s, n, &i) == kReplacementChar && !IsEncodedReplacement(s, at, i))
      AppendUtf8(out, kReplacementChar);
    else
      out.append(bytes.data() + at, i - at);
  }
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  // Only an estimate: a single bad byte grows to the three bytes of U+FFFD.
  out.reserve(bytes.size());
  AppendSanitizedUtf8(out, bytes);
  return out;
}

std::u32string Utf8ToCodePoints(std::string_view text) {
  std::u32string out;
  // Each decoding step consumes at least one byte, so there are never more code points than bytes.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) out.push_back(Utf8Next(text, &i));
  return out;
}

std::string CodePointsToUtf8(std::u32string_view points) {
  std::string out;
  out.reserve(points.size());
  for (char32_t cp : points) AppendUtf8(out, cp);
  return out;
}

size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) Utf8Next(text, &i);
  return count;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = Utf8Next(text, &i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits 0x3D give D83D, the lower ten bits 0x200 give
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

size_t Utf16Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size();) n += Utf8Next(text, &i) >= 0x10000 ? 2 : 1;
  return n;
}

void AppendUtf16Prefix(std::string& out, std::string_view text, size_t units) {
  size_t taken = 0;
  for (size_t i = 0; i < text.size() && taken < units;) {
    const char32_t cp = Utf8Next(text, &i);
    const size_t width = cp >= 0x10000 ? 2 : 1;
    // For "a" followed by U+1F600 and units = 2, one unit is taken and the pair would make three,
    // so the output is "a" and U+FFFD.
    if (taken + width > units) {  // only the high surrogate fits: unpaired
      AppendUtf8(out, kReplacementChar);
      return;
    }
    AppendUtf8(out, cp);
    taken += width;
  }
}

void AppendUtf16AsUtf8(std::string& out, const char16_t* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char32_t c = s[i];
    // The i + 1 < n test guards the look-ahead. Without a matching low half only this unit is
    // consumed, so D83D followed by 'c' keeps the 'c'.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, c);  // an unpaired surrogate becomes U+FFFD
  }
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  AppendUtf16AsUtf8(out, units.data(), units.size());
  return out;
}

std::string Latin1ToUtf8(const uint8_t* bytes, size_t n) {
  std::string out;
  out.reserve(n);
  // Bytes from 0x80 up take two bytes in UTF-8: E9 becomes C3 A9.
  for (size_t i = 0; i < n; ++i) AppendUtf8(out, bytes[i]);
  return out;
}

std::string DecodeUtf16Bytes(std::string_view bytes, bool bigEndian) {
  // The division drops an odd last byte, which is accounted for after the whole units are
  // converted.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    const auto b0 = static_cast<uint8_t>(bytes[2 * i]), b1 = static_cast<uint8_t>(bytes[2 * i + 1]);
    units[i] = static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
  }
  std::string out = Utf16ToUtf8(units);
  if (bytes.size() % 2) AppendUtf8(out, kReplacementChar);
  return out;
}

std::string DecodeUtf32Bytes(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() / 4);
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    char32_t cp = 0;
    // k runs from the most significant byte down: little-endian 00 F6 01 00 is read as 00 01 F6
    // 00, which is U+1F600.
    for (int k = 0; k < 4; ++k) cp = (cp << 8) | static_cast<uint8_t>(bytes[i + (bigEndian ? k : 3 - k)]);
    AppendUtf8(out, cp);
  }
  if (bytes.size() % 4) AppendUtf8(out, kReplacementChar);
  return out;
}

void AppendUtf16LeBytes(std::string& out, std::string_view text) {
  // Writes the low byte first. u must fit in 16 bits, which the split into surrogates below
  // ensures.
  auto unit = [&out](char32_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  };
  for (size_t i = 0; i < text.size();) {
    char32_t cp = Utf8Next(text, &i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
}

}  // namespace Platform
