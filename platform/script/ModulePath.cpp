#include "platform/script/ModulePath.h"

#include <vector>

namespace Platform::ModulePath {

std::string Normalize(std::string_view path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  const bool rooted = !p.empty() && p[0] == '/';
  std::vector<std::string_view> parts;
  std::string_view rest(p);
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view seg = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
        continue;
      }
      if (rooted) continue;  // nothing above the root
    }
    parts.push_back(seg);
  }
  std::string out = rooted ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

std::string_view DirName(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

bool IsRelative(std::string_view s) {
  return s == "." || s == ".." || s.substr(0, 2) == "./" || s.substr(0, 3) == "../" || s.substr(0, 2) == ".\\" ||
         s.substr(0, 3) == "..\\";
}

std::string Resolve(std::string_view specifier, std::string_view referrerPath) {
  if (!IsRelative(specifier)) return Normalize(specifier);
  std::string_view dir = DirName(referrerPath);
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
