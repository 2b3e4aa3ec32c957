/*
 * Turns a module path and a root into the strings the loaders look modules up by. FilePath
 * normalises the module path first and gives up if that fails, then cleans the root and joins the
 * two.
 */
#include "startup/ModulePath.h"

#include "platform/script/ModulePath.h"

namespace JavascriptUtils {
namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test comes first because the unsigned subtraction would wrap for a shorter string.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string ModulePath::ResourceKey(std::string_view modulePath) {
  if (EndsWith(modulePath, ".cjs") || EndsWith(modulePath, ".mjs"))
    return std::string(modulePath.substr(0, modulePath.size() - 4));
  return std::string(modulePath);
}

std::optional<std::string> ModulePath::Normalize(std::string_view modulePath) {
  return Platform::ModulePath::Normalize(modulePath);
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
  // A root of "/" still ends in its slash here, so "a.js" gives "/a.js".
  if (!out.empty() && out.back() != '/') out += '/';
  return out + *path;
}

}  // namespace JavascriptUtils
