#pragma once
// The interface through which a script environment reads its modules. Main thread only (called by
// the environment while it compiles, imports and requires).
#include <string>
#include <string_view>

namespace Platform {

class ModuleLoader {
 public:
  virtual ~ModuleLoader() = default;
  // Whether a module exists under this module path (forward slashes, no leading "./").
  virtual bool FileExists(const std::string& modulePath) = 0;
  // The module's whole text; sets `debugPath` to the path a debugger shows for it. Throws when the
  // module cannot be read; the error reaches the script that asked for the module.
  virtual std::string ReadFile(const std::string& modulePath, std::string& debugPath) = 0;
};

}  // namespace Platform
