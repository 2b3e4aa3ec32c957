#pragma once
// Thread-safe: the encodings are immutable process-wide objects that live as long as the process.
//
// Text encodings for the buffer's string readers and writers. Texts on the C++ side are UTF-8
// std::string; an encoding turns such a text into the bytes it stands for on the wire and back.
//
// Malformed input never fails: decoding replaces each malformed sequence (the maximal invalid
// subpart, as the Unicode standard recommends) with U+FFFD; encoding a std::string that is not valid
// UTF-8 treats its malformed sequences the same way before encoding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GameApp::Engine::Common {

class TextEncoding {
 public:
  enum class Kind { UTF8, Unicode, ASCII };

  // UTF-8, the default of every string operation.
  static const TextEncoding* UTF8();
  // UTF-16, little-endian, no byte order mark.
  static const TextEncoding* Unicode();
  // 7-bit ASCII: characters above U+007F encode as '?', bytes above 0x7F decode as '?'.
  static const TextEncoding* ASCII();
  // By name, case-insensitive: "utf-8"/"utf8", "utf-16"/"unicode"/"utf-16le", "us-ascii"/"ascii";
  // nullptr for any other name.
  static const TextEncoding* GetEncoding(std::string_view name);

  Kind GetKind() const { return m_Kind; }
  // The encoding's name as scripts see it ("utf-8", "utf-16", "us-ascii").
  const std::string& WebName() const { return m_WebName; }

  // Bytes of `text` (UTF-8) in this encoding, appended to `out`.
  void GetBytes(std::string_view text, std::string& out) const;
  std::string GetBytes(std::string_view text) const;
  // The text (UTF-8) that `n` bytes in this encoding stand for.
  std::string GetString(const uint8_t* bytes, size_t n) const;

 private:
  TextEncoding(Kind kind, std::string webName) : m_Kind(kind), m_WebName(std::move(webName)) {}
  Kind m_Kind;
  std::string m_WebName;
};

// UTF-8 helpers shared by the encodings.
namespace Utf8 {
// True when `text` is well-formed UTF-8 (no surrogates, no overlong forms, nothing above U+10FFFF).
bool IsValid(std::string_view text);
// `n` bytes as well-formed UTF-8: each maximal invalid subpart becomes U+FFFD (EF BF BD).
void AppendSanitized(const uint8_t* bytes, size_t n, std::string& out);
// Decodes one code point at `bytes[*pos]`, advancing *pos; malformed input gives U+FFFD and advances
// past its maximal invalid subpart (at least one byte).
char32_t Next(const uint8_t* bytes, size_t n, size_t* pos);
void AppendCodePoint(char32_t cp, std::string& out);
}  // namespace Utf8

}  // namespace GameApp::Engine::Common
