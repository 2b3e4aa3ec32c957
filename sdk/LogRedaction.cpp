/*
 * Masks secret values in one left-to-right pass that copies text to the output as it goes. A run
 * of key characters is copied first and tested as a key afterwards, so plain words pass through.
 * When a separator follows and the name is secret, the value is replaced and the scan resumes
 * behind it, or at the opening bracket of an object or array, whose members are then examined in
 * turn.
 */
#include "sdk/LogRedaction.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace QXGame::Union {

namespace {

bool IsKeyChar(char c) {
  // The cast matters for bytes above 127, as in UTF-8 text: isalnum is undefined for a negative
  // char.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool IsSecretKey(std::string_view key) {
  std::string lower(key);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  static constexpr std::array<std::string_view, 10> parts = {"token", "ticket", "session", "secret", "password",
                                                             "passwd", "pwd", "auth", "cookie", "signature"};
  for (std::string_view p : parts)
    if (lower.find(p) != std::string::npos) return true;
  // These two count only at the end of the name: "appKey" is secret, "designer" is not.
  return EndsWith(lower, "sign") || EndsWith(lower, "key");
}

// A quote at `i`: '"' or an escaped '\"'; its length, 0 when none.
size_t QuoteAt(std::string_view s, size_t i) {
  if (i < s.size() && s[i] == '"') return 1;
  if (i + 1 < s.size() && s[i] == '\\' && s[i + 1] == '"') return 2;
  return 0;
}

}  // namespace

std::string RedactSecrets(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (!IsKeyChar(s[i])) {
      out.push_back(s[i++]);
      continue;
    }
    // An identifier; is it a key followed by ':' or '='?
    size_t end = i;
    while (end < s.size() && IsKeyChar(s[end])) ++end;
    const std::string_view key = s.substr(i, end - i);
    out.append(key);
    i = end;
    size_t j = i + QuoteAt(s, i);
    while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
    // Only `j` has moved past the quote and blanks, so the main loop still copies them.
    if (j >= s.size() || (s[j] != ':' && s[j] != '=') || !IsSecretKey(key)) continue;
    ++j;
    while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
    out.append(s.substr(i, j - i));  // closing quote, separator, blanks
    i = j;
    if (const size_t q = QuoteAt(s, i)) {
      // A quoted value: up to the matching quote of the same kind (escapes skipped in plain quotes).
      size_t k = i + q;
      while (k < s.size()) {
        if (q == 1 && s[k] == '\\') {
          // May step past the end when the text stops at a backslash; the `>=` test below covers
          // that.
          k += 2;
          continue;
        }
        if (QuoteAt(s, k) == q) break;
        ++k;
      }
      if (k >= s.size()) {  // unterminated: hide the rest
        out.append(s.substr(i, q));
        out.append("***");
        i = s.size();
        break;
      }
      out.append(s.substr(i, q));
      out.append("***");
      out.append(s.substr(k, q));
      i = k + q;
      continue;
    }
    if (i < s.size() && (s[i] == '{' || s[i] == '[')) continue;
    size_t k = i;
    while (k < s.size() && !std::strchr("&,;}] \t\r\n", s[k]) && !QuoteAt(s, k)) ++k;
    // An empty value, as in "token=&a=1", gets no mask.
    if (k > i) out.append("***");
    i = k;
  }
  return out;
}

}  // namespace QXGame::Union
