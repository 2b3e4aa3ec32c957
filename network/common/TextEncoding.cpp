/*
 * Converts text between UTF-8 strings and the bytes of one of three encodings, each held in a
 * single shared object. Callers get that object directly or by name, and its kind then selects the
 * conversion in both directions. UTF-8 and UTF-16 go to the platform codec, while ASCII is mapped
 * here.
 */
#include "network/common/TextEncoding.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/TextCodec.h"

namespace GameApp::Engine::Common {

const TextEncoding* TextEncoding::UTF8() {
  // Allocated once and not deleted, so the pointer stays valid even while other statics are
  // destroyed at exit.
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
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "utf-8" || lower == "utf8") return UTF8();
  if (lower == "utf-16" || lower == "utf-16le" || lower == "unicode") return Unicode();
  if (lower == "us-ascii" || lower == "ascii") return ASCII();
  return nullptr;
}

void TextEncoding::GetBytes(std::string_view text, std::string& out) const {
  switch (m_Kind) {
    case Kind::UTF8:
      Platform::AppendSanitizedUtf8(out, text);
      return;
    case Kind::Unicode:
      Platform::AppendUtf16LeBytes(out, text);
      return;
    case Kind::ASCII:
      // Utf8Next moves i past a whole character, so the two bytes of U+00E9 become a single '?'.
      for (size_t i = 0; i < text.size();) {
        char32_t cp = Platform::Utf8Next(text, &i);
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
  const std::string_view view(reinterpret_cast<const char*>(bytes), n);
  switch (m_Kind) {
    case Kind::UTF8:
      return Platform::SanitizeUtf8(view);
    case Kind::Unicode:
      return Platform::DecodeUtf16Bytes(view, false);
    case Kind::ASCII: {
      // Decoding goes byte by byte, so C3 A9 gives two '?'.
      std::string out(n, '?');
      for (size_t i = 0; i < n; ++i)
        if (bytes[i] < 0x80) out[i] = static_cast<char>(bytes[i]);
      return out;
    }
  }
  return {};
}

}  // namespace GameApp::Engine::Common
