#pragma once
// The one lookup of a module's text for both module loaders, in the order they share: the built-in
// resource under the module's resource key first, then (main loader) the preload cache, then the file
// under the root. Built-in resources therefore always win over the persistent folder. A module path
// that is rooted or climbs out of the root names nothing. Main thread only.
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform {
class Package;
}

namespace JavascriptUtils {

class ModuleTextLookup {
 public:
  // How files under the root are read: through FileExtension (also inside the application package),
  // or as plain files.
  enum class Files { ThroughPackage, Plain };
  using Cache = std::unordered_map<std::string, std::string>;

  // `logTag` starts the loader's log lines ("[JavascriptLoader]").
  ModuleTextLookup(std::string root, std::string logTag, Files files);

  // A built-in resource under the resource key, else a file at the file path (the cache is not
  // consulted).
  bool Exists(std::string_view modulePath) const;
  // The module's text, and in `debugPath` the file it was read from: the package's copy for a built-in
  // resource, else the file path. Before the cache and the files it logs "<tag> ReadFile:<file path>",
  // on a cache hit "<tag> ReadFile Cache:<file path>". Throws std::runtime_error naming the path when
  // the module is nowhere.
  std::string Read(std::string_view modulePath, std::string& debugPath, const Cache* cache) const;

  const std::string& Root() const { return m_root; }

  // The file a built-in resource at `packagePath` ("res/a.mjs") is read from, as stacks and debuggers
  // show it: the absolute path of the package folder's file, or "<absolute zip path>!/<entry>".
  static std::string ResourceDebugPath(const Platform::Package& package, const std::string& packagePath);

 private:
  std::string m_root;
  std::string m_logTag;
  Files m_files;
};

}  // namespace JavascriptUtils
