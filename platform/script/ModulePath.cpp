/*
 * Turns specifiers and raw paths into one canonical spelling, so that the same module gets the
 * same string. Resolve joins a relative specifier to the referrer's folder and leaves cleaning and
 * rejecting to Normalize, which keeps the segments on a stack. The views DirName and Extension
 * return point into the caller's text and last no longer than it does.
 */
#include "platform/script/ModulePath.h"

#include <vector>

namespace Platform::ModulePath {

namespace {

bool IsDriveSegment(std::string_view seg) {
  return seg.size() >= 2 && seg[1] == ':' && ((seg[0] >= 'A' && seg[0] <= 'Z') || (seg[0] >= 'a' && seg[0] <= 'z'));
}

}  // namespace

std::optional<std::string> Normalize(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return std::nullopt;
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Runs once more when start equals the size, so a trailing separator gives an empty segment,
  // which is skipped: "a/" becomes "a".
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    if (seg == "..") {
      if (parts.empty()) return std::nullopt;  // above the root
      parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    start = end + 1;
  }
  // One rule for drive letters, also when ".." left one in front ("a/../C:x").
  if (parts.empty() || IsDriveSegment(parts.front())) return std::nullopt;
  std::string out;
  for (std::string_view seg : parts) {
    if (!out.empty()) out += '/';
    out += seg;
  }
  return out;
}

std::string_view DirName(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool IsRelative(std::string_view s) {
  return s == "." || s == ".." || s.substr(0, 2) == "./" || s.substr(0, 3) == "../" || s.substr(0, 2) == ".\\" ||
         s.substr(0, 3) == "..\\";
}

std::optional<std::string> Resolve(std::string_view specifier, std::string_view referrerPath) {
  if (!IsRelative(specifier)) return Normalize(specifier);
  std::string_view dir = DirName(referrerPath);
  // For the referrer "main.mjs" the folder is empty; joining would give "/./x.js", which Normalize
  // rejects as rooted.
  if (dir.empty()) return Normalize(specifier);
  std::string joined(dir);
  joined += '/';
  joined += specifier;
  return Normalize(joined);
}

std::string_view Extension(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace Platform::ModulePath
