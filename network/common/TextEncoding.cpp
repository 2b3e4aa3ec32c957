#include "network/common/TextEncoding.h"

#include <algorithm>
#include <cctype>

namespace GameApp::Engine::Common {

namespace Utf8 {

char32_t Next(const uint8_t* s, size_t n, size_t* pos) {
  size_t i = *pos;
  uint8_t b0 = s[i];
  if (b0 < 0x80) {
    *pos = i + 1;
    return b0;
  }
  int need;
  char32_t cp;
  uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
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
    return 0xFFFD;
  }
  ++i;
  for (int k = 0; k < need; ++k, ++i) {
    uint8_t lower = k == 0 ? lo : 0x80, upper = k == 0 ? hi : 0xBF;
    if (i >= n || s[i] < lower || s[i] > upper) {
      *pos = i;  // the maximal invalid subpart ends before the offending byte
      return 0xFFFD;
    }
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  *pos = i;
  return cp;
}

void AppendCodePoint(char32_t cp, std::string& out) {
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
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsValid(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  size_t n = text.size(), i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    size_t at = i;
    if (Next(s, n, &i) == 0xFFFD) {
      // U+FFFD itself is valid (EF BF BD); anything else that produced it was malformed.
      if (!(i - at == 3 && s[at] == 0xEF && s[at + 1] == 0xBF && s[at + 2] == 0xBD)) return false;
    }
  }
  return true;
}

void AppendSanitized(const uint8_t* s, size_t n, std::string& out) {
  size_t i = 0;
  while (i < n) {
    // Copy runs of ASCII directly.
    size_t run = i;
    while (run < n && s[run] < 0x80) ++run;
    out.append(reinterpret_cast<const char*>(s + i), run - i);
    i = run;
    if (i >= n) break;
    size_t at = i;
    char32_t cp = Next(s, n, &i);
    if (cp == 0xFFFD)
      AppendCodePoint(cp, out);
    else
      out.append(reinterpret_cast<const char*>(s + at), i - at);
  }
}

}  // namespace Utf8

const TextEncoding* TextEncoding::UTF8() {
  static const TextEncoding* e = new TextEncoding(Kind::UTF8, "utf-8");
  return e;
}
const TextEncoding* TextEncoding::Unicode() {
  static const TextEncoding* e = new TextEncoding(Kind::Unicode, "utf-16");
  return e;
}
const TextEncoding* TextEncoding::ASCII() {
  static const TextEncoding* e = new TextEncoding(Kind::ASCII, "us-ascii");
  return e;
}

const TextEncoding* TextEncoding::GetEncoding(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "utf-8" || lower == "utf8") return UTF8();
  if (lower == "utf-16" || lower == "utf-16le" || lower == "unicode") return Unicode();
  if (lower == "us-ascii" || lower == "ascii") return ASCII();
  return nullptr;
}

void TextEncoding::GetBytes(std::string_view text, std::string& out) const {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  size_t n = text.size();
  switch (m_Kind) {
    case Kind::UTF8:
      if (Utf8::IsValid(text))
        out.append(text);
      else
        Utf8::AppendSanitized(s, n, out);
      return;
    case Kind::Unicode:
      for (size_t i = 0; i < n;) {
        char32_t cp = Utf8::Next(s, n, &i);
        auto unit = [&out](uint16_t u) {
          out.push_back(static_cast<char>(u & 0xFF));
          out.push_back(static_cast<char>(u >> 8));
        };
        if (cp >= 0x10000) {
          cp -= 0x10000;
          unit(static_cast<uint16_t>(0xD800 + (cp >> 10)));
          unit(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
          unit(static_cast<uint16_t>(cp));
        }
      }
      return;
    case Kind::ASCII:
      for (size_t i = 0; i < n;) {
        char32_t cp = Utf8::Next(s, n, &i);
        out.push_back(cp < 0x80 ? static_cast<char>(cp) : '?');
      }
      return;
  }
}

std::string TextEncoding::GetBytes(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  GetBytes(text, out);
  return out;
}

std::string TextEncoding::GetString(const uint8_t* bytes, size_t n) const {
  std::string out;
  switch (m_Kind) {
    case Kind::UTF8:
      out.reserve(n);
      Utf8::AppendSanitized(bytes, n, out);
      break;
    case Kind::Unicode: {
      out.reserve(n);
      size_t i = 0;
      for (; i + 1 < n; i += 2) {
        char32_t u = static_cast<char32_t>(bytes[i] | (bytes[i + 1] << 8));
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
          char32_t u2 = static_cast<char32_t>(bytes[i + 2] | (bytes[i + 3] << 8));
          if (u2 >= 0xDC00 && u2 <= 0xDFFF) {
            Utf8::AppendCodePoint(0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00), out);
            i += 2;
            continue;
          }
        }
        Utf8::AppendCodePoint(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u, out);
      }
      if (i < n) Utf8::AppendCodePoint(0xFFFD, out);  // a lone trailing byte
      break;
    }
    case Kind::ASCII:
      out.reserve(n);
      for (size_t i = 0; i < n; ++i) out.push_back(bytes[i] < 0x80 ? static_cast<char>(bytes[i]) : '?');
      break;
  }
  return out;
}

}  // namespace GameApp::Engine::Common
