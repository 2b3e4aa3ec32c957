#pragma once
// Module loader of the update-script environment: built-in resources first, then plain files under
// the root. It has no cache and never reads inside the application package. Main thread only.
#include <string>

#include "platform/script/ModuleLoader.h"

class UpdateJavaScriptLoader : public Platform::ModuleLoader {
 public:
  explicit UpdateJavaScriptLoader(std::string root) : m_Root(std::move(root)) {}

  // A module path that leaves the root (absolute, or through "..") does not exist.
  bool FileExists(const std::string& modulePath) override;
  // Throws std::runtime_error when the module is neither a resource nor a file.
  std::string ReadFile(const std::string& modulePath, std::string& debugPath) override;

  const std::string& Root() const { return m_Root; }

 private:
  std::string m_Root;
};
