#pragma once
// Module loader of the update-script environment: built-in resources first, then plain files under
// the root. It has no cache and never reads inside the application package. Main thread only.
#include <string>

#include "platform/script/ModuleLoader.h"
#include "startup/ModuleTextLookup.h"

class UpdateJavaScriptLoader : public Platform::ModuleLoader {
 public:
  explicit UpdateJavaScriptLoader(std::string root)
      : m_Root(root),
        m_lookup(std::move(root), "[UpdateJavaScriptLoader]", JavascriptUtils::ModuleTextLookup::Files::Plain) {}

  // A module path that leaves the root (absolute, or through "..") does not exist.
  bool FileExists(const std::string& modulePath) override;
  // Throws std::runtime_error when the module is neither a resource nor a file. `debugPath`: the file
  // that was read (the package's copy of a built-in resource).
  std::string ReadFile(const std::string& modulePath, std::string& debugPath) override;

  const std::string& Root() const { return m_Root; }

 private:
  std::string m_Root;
  JavascriptUtils::ModuleTextLookup m_lookup;
};
