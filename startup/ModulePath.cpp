#include "startup/ModulePath.h"

#include <vector>

namespace JavascriptUtils {
namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string ModulePath::ResourceKey(std::string_view modulePath) {
  if (EndsWith(modulePath, ".cjs") || EndsWith(modulePath, ".mjs"))
    return std::string(modulePath.substr(0, modulePath.size() - 4));
  return std::string(modulePath);
}

std::optional<std::string> ModulePath::Normalize(std::string_view modulePath) {
  if (modulePath.empty()) return std::nullopt;
  if (modulePath.front() == '/' || modulePath.front() == '\\') return std::nullopt;
  if (modulePath.size() >= 2 && modulePath[1] == ':') return std::nullopt;  // "C:..." is rooted too
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= modulePath.size()) {
    size_t end = modulePath.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = modulePath.size();
    std::string_view part = modulePath.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  if (parts.empty()) return std::nullopt;
  std::string out;
  for (std::string_view part : parts) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

std::string ModulePath::NormalizeRoot(std::string_view root) {
  std::string out(root);
  for (char& c : out)
    if (c == '\\') c = '/';
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::optional<std::string> ModulePath::FilePath(std::string_view root, std::string_view modulePath) {
  std::optional<std::string> path = Normalize(modulePath);
  if (!path) return std::nullopt;
  std::string out = NormalizeRoot(root);
  if (!out.empty() && out.back() != '/') out += '/';
  return out + *path;
}

}  // namespace JavascriptUtils
