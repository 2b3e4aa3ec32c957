#pragma once
// How both module loaders turn a module path into a built-in resource key and a file path.
// Pure functions; thread-safe.
#include <optional>
#include <string>
#include <string_view>

namespace JavascriptUtils {

struct ModulePath {
  // The module path without its last four characters when it ends in ".cjs" or ".mjs"; any other
  // path (".js" included) whole. The loaders pass the normalised path.
  static std::string ResourceKey(std::string_view modulePath);

  // The module path normalised by the script layer's one contract (platform/script/ModulePath.h):
  // "\" turned into "/", empty and "." segments dropped, ".." resolved; empty when the path is rooted
  // (a leading separator or a drive letter) or climbs out of the script root: such a module does not
  // exist for the loaders.
  static std::optional<std::string> Normalize(std::string_view modulePath);

  // The root and the normalised module path joined with one "/", every "\" turned into "/". This is
  // also the path a debugger shows and the key of the preload cache. Empty when Normalize is.
  static std::optional<std::string> FilePath(std::string_view root, std::string_view modulePath);

  // The root with "\" turned into "/" and without a trailing separator.
  static std::string NormalizeRoot(std::string_view root);
};

}  // namespace JavascriptUtils
