#include "startup/UpdateJavaScriptLoader.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "startup/FileExtension.h"
#include "startup/ModulePath.h"

using JavascriptUtils::ModulePath;

bool UpdateJavaScriptLoader::FileExists(const std::string& modulePath) {
  std::optional<std::string> path = ModulePath::Normalize(modulePath);
  if (!path) return false;
  if (Platform::Resources::Exists(ModulePath::ResourceKey(*path))) return true;
  std::error_code ec;
  return std::filesystem::is_regular_file(*ModulePath::FilePath(m_Root, *path), ec);
}

std::string UpdateJavaScriptLoader::ReadFile(const std::string& modulePath, std::string& debugPath) {
  std::optional<std::string> path = ModulePath::Normalize(modulePath);
  if (!path) throw std::runtime_error("Cannot find module '" + modulePath + "': it leaves the script root");
  std::string filePath = *ModulePath::FilePath(m_Root, *path);
  debugPath = filePath;
  if (std::optional<std::string> text = Platform::Resources::LoadText(ModulePath::ResourceKey(*path))) return *text;
  Platform::Log::Info("[UpdateJavaScriptLoader] ReadFile:" + filePath);
  std::ifstream in(filePath, std::ios::binary);
  if (!in) throw std::runtime_error("Could not find file '" + filePath + "'.");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Utils::FileExtension::DecodeText(bytes);
}
