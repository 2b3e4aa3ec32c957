/*
 * Turns code points with markup into a flat list of characters, each carrying its resolved style,
 * colour, size and link, plus a table of links. Run walks the text once: at a '<' it looks ahead
 * for a '>', ParseTag splits what lies between, and Apply updates the parser's state, which Emit
 * then stamps on each following character. When ParseTag or Apply refuses, the '<' is emitted as
 * text and the scan resumes at the next code point, so Apply must return false before it changes
 * any state. A Parser serves one Run, since the result is moved out at the end.
 */
#include "platform/uikit/RichTextMarkup.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/engine/TextCodec.h"

namespace Platform {
namespace {

char32_t AsciiLower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Only a is folded, so b must already be lower case.
bool EqualsIgnoreCase(std::u32string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != static_cast<char32_t>(b[i])) return false;
  }
  return true;
}

// Content of one tag between '<' and '>'.
struct Tag {
  bool closing = false;
  // The name and value are views into the parsed text, so a Tag must not outlive it.
  std::u32string_view name;
  bool hasValue = false;
  std::u32string_view value;  // quotes removed
};

std::optional<Tag> ParseTag(std::u32string_view inner) {
  Tag tag;
  if (!inner.empty() && inner[0] == '/') {
    tag.closing = true;
    inner.remove_prefix(1);
  }
  size_t eq = inner.find('=');
  // Without an '=', eq is npos and substr takes everything that is left as the name.
  tag.name = inner.substr(0, eq);
  if (tag.name.empty()) return std::nullopt;
  for (char32_t c : tag.name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return std::nullopt;
  }
  if (eq != std::u32string_view::npos) {
    if (tag.closing) return std::nullopt;
    tag.hasValue = true;
    std::u32string_view v = inner.substr(eq + 1);
    if (!v.empty() && v.front() == '"') {
      // The size check refuses a lone quote, which is both front and back and would make the
      // substr length below wrap around.
      if (v.size() < 2 || v.back() != '"') return std::nullopt;
      v = v.substr(1, v.size() - 2);
      if (v.find('"') != std::u32string_view::npos) return std::nullopt;
    } else if (v.find('"') != std::u32string_view::npos) {
      return std::nullopt;
    }
    tag.value = v;
  }
  return tag;
}

int HexDigit(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  c = AsciiLower(c);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

std::optional<Color32> ParseColor(std::u32string_view v) {
  struct Named {
    std::string_view name;
    Color32 color;
  };
  static constexpr Named kNamed[] = {
      {"black", {0, 0, 0, 255}},       {"blue", {0, 0, 255, 255}},      {"green", {0, 255, 0, 255}},
      {"orange", {255, 128, 0, 255}},  {"purple", {160, 32, 240, 255}}, {"red", {255, 0, 0, 255}},
      {"white", {255, 255, 255, 255}}, {"yellow", {255, 255, 0, 255}},
  };
  if (v.empty()) return std::nullopt;
  if (v[0] != '#') {
    for (const Named& n : kNamed) {
      if (EqualsIgnoreCase(v, n.name)) return n.color;
    }
    return std::nullopt;
  }
  v.remove_prefix(1);
  int d[8];
  // Decodes at most eight digits so that d cannot overflow; a longer value reaches the switch with
  // its full size and is refused there.
  for (size_t i = 0; i < v.size() && i < 8; ++i) {
    d[i] = HexDigit(v[i]);
    if (d[i] < 0) return std::nullopt;
  }
  auto pair = [&](int i) { return static_cast<uint8_t>(d[i] * 16 + d[i + 1]); };
  // Times 17 repeats the digit: 8 becomes 136 (0x88), so #0f08 gives 0, 255, 0, 136.
  auto single = [&](int i) { return static_cast<uint8_t>(d[i] * 17); };
  switch (v.size()) {
    case 3: return Color32{single(0), single(1), single(2), 255};
    case 4: return Color32{single(0), single(1), single(2), single(3)};
    case 6: return Color32{pair(0), pair(2), pair(4), 255};
    case 8: return Color32{pair(0), pair(2), pair(4), pair(6)};
    default: return std::nullopt;
  }
}

// "N" or "N%" with N a plain decimal number (digits, optional point and digits), finite and > 0.
std::optional<float> ParseSize(std::u32string_view v, float base) {
  bool percent = !v.empty() && v.back() == '%';
  if (percent) v.remove_suffix(1);
  if (v.empty() || v.size() > 32) return std::nullopt;
  std::string ascii;
  for (char32_t c : v) {
    if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  float n = 0;
  auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), n, std::chars_format::fixed);
  // Requiring the whole string to be consumed refuses "1.5.2", where from_chars stops at the
  // second point.
  if (ec != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  float size = percent ? base * n / 100.0f : n;
  // Checked after scaling, because base * n can overflow to infinity even when n itself is finite.
  if (!std::isfinite(size) || !(size > 0)) return std::nullopt;
  return size;
}

class Parser {
 public:
  Parser(std::u32string_view text, float base) : m_text(text), m_base(base) {}

  MarkupResult Run() {
    for (size_t i = 0; i < m_text.size();) {
      if (m_text[i] == '<') {
        // Bounds the lookahead, so a '<' with no '>' near it costs at most kMaxTagLength steps
        // instead of a scan to the end of the text.
        size_t limit = std::min(m_text.size(), i + 1 + kMaxTagLength);
        size_t close = m_text.substr(0, limit).find('>', i + 1);
        if (close != std::u32string_view::npos) {
          auto tag = ParseTag(m_text.substr(i + 1, close - i - 1));
          if (tag && Apply(*tag, static_cast<int>(i))) {
            i = close + 1;
            continue;
          }
        }
      }
      // Also takes a '<' whose tag was refused. In "<<b>>" the first '<' sees the content "<b",
      // which is no name, and stays; the scan then finds a valid <b>, and the last '>' stays too.
      Emit(m_text[i], static_cast<int>(i));
      ++i;
    }
    // A link still open here has no character count yet.
    CloseLink();
    return std::move(m_result);
  }

 private:
  bool Apply(const Tag& tag, int at) {
    const auto is = [&](std::string_view n) { return EqualsIgnoreCase(tag.name, n); };
    uint8_t styleBit = is("b")   ? kStyleBold
                       : is("i") ? kStyleItalic
                       : is("u") ? kStyleUnderline
                       : is("s") ? kStyleStrikethrough
                                 : 0;
    if (styleBit) {
      if (tag.hasValue) return false;
      // Each style has its own counter, so tags of different styles may overlap: in <b><i></b></i>
      // both closings are accepted.
      int& depth = m_styleDepth[StyleSlot(styleBit)];
      if (tag.closing) {
        if (depth == 0) return false;
        --depth;
      } else {
        ++depth;
      }
      return true;
    }
    if (is("color")) {
      if (tag.closing) {
        if (m_colors.empty()) return false;
        m_colors.pop_back();
        return true;
      }
      auto c = tag.hasValue ? ParseColor(tag.value) : std::nullopt;
      if (!c) return false;
      m_colors.push_back(*c);
      return true;
    }
    if (is("size")) {
      if (tag.closing) {
        if (m_sizes.empty()) return false;
        m_sizes.pop_back();
        return true;
      }
      // A percentage refers to the base size, not to the enclosing <size>: with base 20, 50%
      // inside 150% gives 10, not 15.
      auto s = tag.hasValue ? ParseSize(tag.value, m_base) : std::nullopt;
      if (!s) return false;
      m_sizes.push_back(*s);
      return true;
    }
    if (is("link")) {
      if (tag.closing) {
        if (m_openLink < 0) return false;
        CloseLink();
        return true;
      }
      // Must come before m_openLink is overwritten, or the previous link would keep a count of 0.
      CloseLink();
      MarkupLink link;
      link.id = CodePointsToUtf8(tag.value);
      link.firstCharacterIndex = static_cast<int>(m_result.characters.size());
      m_result.links.push_back(std::move(link));
      m_openLink = static_cast<int>(m_result.links.size()) - 1;
      return true;
    }
    if (is("br")) {
      if (tag.closing || tag.hasValue) return false;
      // The break takes the position of the tag's '<' as its source index, and it counts as a
      // character of an open link.
      Emit('\n', at);
      return true;
    }
    return false;
  }

  // The slot is the bit's position in FontStyle (1, 2, 4, 8 give 0 to 3); Emit turns it back into
  // the bit with a shift, so the two must agree.
  static int StyleSlot(uint8_t bit) {
    return bit == kStyleBold ? 0 : bit == kStyleItalic ? 1 : bit == kStyleUnderline ? 2 : 3;
  }

  void Emit(char32_t c, int sourceIndex) {
    MarkupCharacter ch;
    ch.character = c;
    ch.sourceIndex = sourceIndex;
    for (int slot = 0; slot < 4; ++slot) {
      if (m_styleDepth[slot] > 0) ch.style |= static_cast<uint8_t>(1u << slot);
    }
    if (!m_colors.empty()) {
      ch.hasColor = true;
      ch.color = m_colors.back();
    }
    // The innermost open tag wins, and closing it brings back the one below, or the base size when
    // the stack is empty.
    ch.fontSize = m_sizes.empty() ? m_base : m_sizes.back();
    ch.linkIndex = m_openLink;
    m_result.characters.push_back(ch);
  }

  void CloseLink() {
    if (m_openLink < 0) return;
    MarkupLink& link = m_result.links[m_openLink];
    // The range runs from the first character to the last one emitted so far: opened at 5 and
    // closed with 9 characters, the link has 4.
    link.characterCount = static_cast<int>(m_result.characters.size()) - link.firstCharacterIndex;
    m_openLink = -1;
  }

  std::u32string_view m_text;
  float m_base;
  MarkupResult m_result;
  int m_styleDepth[4] = {0, 0, 0, 0};
  std::vector<Color32> m_colors;
  std::vector<float> m_sizes;
  // Index into m_result.links, or -1 when no link is open. An index stays valid when the vector
  // grows.
  int m_openLink = -1;
};

}  // namespace

MarkupResult ParseRichTextMarkup(std::u32string_view text, float baseFontSize) {
  return Parser(text, baseFontSize).Run();
}

}  // namespace Platform
