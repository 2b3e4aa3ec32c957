#include "ui/AdvanceTextPreprocessor.h"

#include <charconv>
#include <optional>

#include "platform/engine/TextCodec.h"

namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

struct TagMatch {
  size_t start;
  size_t length;
};

// The first "<digits[.digits]>" starting at or after `from`.
std::optional<TagMatch> FindDelayTag(const std::u32string& s, size_t from) {
  for (size_t i = from; i < s.size(); ++i) {
    if (s[i] != '<') continue;
    size_t j = i + 1;
    size_t digits = j;
    while (j < s.size() && IsDigit(s[j])) ++j;
    if (j == digits) continue;
    if (j + 1 < s.size() && s[j] == '.' && IsDigit(s[j + 1])) {
      ++j;
      while (j < s.size() && IsDigit(s[j])) ++j;
    }
    if (j < s.size() && s[j] == '>') return TagMatch{i, j + 1 - i};
  }
  return std::nullopt;
}

// The tag's number as a finite float; a value too small for a float counts as 0, one too large is none.
std::optional<float> ParseSeconds(const std::u32string& s, const TagMatch& m) {
  std::string ascii;
  for (size_t k = m.start + 1; k + 1 < m.start + m.length; ++k) ascii.push_back(static_cast<char>(s[k]));
  float value = 0;
  auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    size_t point = ascii.find('.');
    bool wholeIsZero = ascii.find_first_not_of('0') >= std::min(point, ascii.size());
    if (wholeIsZero) return 0.0f;
    return std::nullopt;
  }
  if (ec != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string AdvanceTextPreprocessor::PreprocessText(const std::string& text) {
  IntervalDic.clear();
  std::u32string s = Platform::Utf8ToCodePoints(text);
  bool changed = false;
  size_t from = 0;
  while (auto match = FindDelayTag(s, from)) {
    // A tag whose number does not parse (beyond a float's range) is removed all the same, without a pause.
    if (auto seconds = ParseSeconds(s, *match)) IntervalDic[static_cast<int>(match->start) - 1] = *seconds;
    s.erase(match->start, match->length);
    changed = true;
    // Nothing before the removed tag matched, so the first match of the shortened text is either at the
    // junction (a '<' and digits or points running up to it) or after it.
    size_t k = match->start;
    while (k > 0 && (IsDigit(s[k - 1]) || s[k - 1] == '.')) --k;
    from = (k > 0 && s[k - 1] == '<') ? k - 1 : match->start;
  }
  return changed ? Platform::CodePointsToUtf8(s) : text;
}
