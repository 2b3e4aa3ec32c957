#pragma once
// Walks a program's arguments the way gamehost and the tools take them: "--name value", "--name=value"
// and flags. Thread-compatible.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class CommandLineArgs {
 public:
  explicit CommandLineArgs(const std::vector<std::string>& args) : m_args(args) {}

  // Moves to the next argument; false after the last.
  bool Next() {
    if (++m_index >= m_args.size()) return false;
    m_name = m_args[m_index];
    m_inline.reset();
    if (m_name.rfind("--", 0) == 0)
      if (size_t eq = m_name.find('='); eq != std::string::npos) {
        m_inline = m_name.substr(eq + 1);
        m_name.resize(eq);
      }
    return true;
  }
  // The argument, without a "=value" part.
  const std::string& Name() const { return m_name; }
  // The argument as given.
  const std::string& Raw() const { return m_args[m_index]; }
  bool HasInlineValue() const { return m_inline.has_value(); }
  // The option's value: the text after '=', else the next argument (consumed); false when none.
  bool Value(std::string& out) {
    if (m_inline) {
      out = *m_inline;
      return true;
    }
    if (m_index + 1 >= m_args.size()) return false;
    out = m_args[++m_index];
    return true;
  }

 private:
  const std::vector<std::string>& m_args;
  size_t m_index = static_cast<size_t>(-1);
  std::string m_name;
  std::optional<std::string> m_inline;
};

// A whole decimal number, nothing else in the text.
inline bool ParseWholeNumber(const std::string& text, int64_t& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace Platform
