/*
 * Finds a module by trying the current package's resources first and files under the root after
 * that, both from one normalised path. Exists answers whether there is one; Read returns the text
 * and reports its source. Without a current engine or package both skip the resource step.
 */
#include "startup/ModuleTextLookup.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Package.h"
#include "platform/engine/Resources.h"
#include "startup/FileExtension.h"
#include "startup/ModulePath.h"

namespace JavascriptUtils {

namespace fs = std::filesystem;

ModuleTextLookup::ModuleTextLookup(std::string root, std::string logTag, Files files)
    : m_root(std::move(root)), m_logTag(std::move(logTag)), m_files(files) {}

namespace {

Platform::Package* CurrentPackage() {
  Platform::Engine* engine = Platform::Engine::Current();
  return engine ? engine->GetPackage() : nullptr;
}

}  // namespace

std::string ModuleTextLookup::ResourceDebugPath(const Platform::Package& package, const std::string& packagePath) {
  std::error_code ec;
  // The error_code overload reports failure without throwing; the package path is then used as
  // given.
  fs::path root = fs::absolute(package.Path(), ec);
  if (ec) root = package.Path();
  // A folder package gives "/app/res/a.mjs"; any other gives "/app.zip!/res/a.mjs".
  if (fs::is_directory(root, ec)) return (root / packagePath).lexically_normal().generic_string();
  return root.lexically_normal().generic_string() + "!/" + packagePath;
}

bool ModuleTextLookup::Exists(std::string_view modulePath) const {
  std::optional<std::string> path = ModulePath::Normalize(modulePath);
  if (!path) return false;
  if (Platform::Package* package = CurrentPackage())
    if (Platform::Resources::Locate(*package, ModulePath::ResourceKey(*path))) return true;
  // The dereference relies on FilePath accepting a path that is already normalised.
  const std::string file = *ModulePath::FilePath(m_root, *path);
  if (m_files == Files::ThroughPackage) return Utils::FileExtension::FileExist(file);
  std::error_code ec;
  // A query that fails counts as no file.
  return fs::is_regular_file(file, ec);
}

std::string ModuleTextLookup::Read(std::string_view modulePath, std::string& debugPath, const Cache* cache) const {
  std::optional<std::string> path = ModulePath::Normalize(modulePath);
  if (!path)
    throw std::runtime_error("Cannot find module '" + std::string(modulePath) + "': it leaves the script root");
  const std::string file = *ModulePath::FilePath(m_root, *path);
  // Set before any source is tried, so a cache hit or file read keeps it and only a successful
  // resource read replaces it.
  debugPath = file;
  if (Platform::Package* package = CurrentPackage()) {
    if (std::optional<std::string> located = Platform::Resources::Locate(*package, ModulePath::ResourceKey(*path))) {
      // A resource that is located but yields no text falls through to the cache and the files.
      if (std::optional<std::string> text = package->ReadFile(*located)) {
        debugPath = ResourceDebugPath(*package, *located);
        return *text;
      }
    }
  }
  Platform::Log::Info(m_logTag + " ReadFile:" + file);
  if (cache) {
    // Keys are joined paths: root "/r" and "./a//b/../c.js" look up "/r/a/c.js".
    auto it = cache->find(file);
    if (it != cache->end()) {
      Platform::Log::Info(m_logTag + " ReadFile Cache:" + file);
      return it->second;
    }
  }
  if (m_files == Files::ThroughPackage) return Utils::FileExtension::ReadAllText(file);
  // Binary mode hands DecodeText the bytes without newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Could not find file '" + file + "'.");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Utils::FileExtension::DecodeText(bytes);
}

}  // namespace JavascriptUtils
