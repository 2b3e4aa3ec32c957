#pragma once
// Thread-safe: the encodings are immutable process-wide objects that live as long as the process.
//
// Text encodings for the buffer's string readers and writers. Texts on the C++ side are UTF-8
// std::string; an encoding turns such a text into the bytes it stands for on the wire and back.
//
// Malformed input never fails: the platform codec's rule (platform/engine/TextCodec.h) applies both
// ways, each maximal invalid subpart becomes U+FFFD.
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

}  // namespace GameApp::Engine::Common
