#include "platform/engine/DataFile.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Device.h"

namespace Platform {

namespace fs = std::filesystem;

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      throw std::runtime_error("Could not write file '" + temp + "'.");
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw std::runtime_error("Could not write file '" + path + "': " + ec.message());
  }
}

std::string InsideDataFolder(const std::string& path) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(Platform::Application::PersistentDataPath(), ec);
  const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
  auto r = root.begin(), t = target.begin();
  for (; r != root.end() && t != target.end() && *r == *t; ++r, ++t) {
  }
  bool inside = !ec && !root.empty() && r == root.end() && t != target.end();
  if (!inside) {
    const bool relative = fs::path(path).is_relative();
    throw std::runtime_error("'" + path + "' is outside the persistent data folder" +
                             (relative ? " (a relative path is taken from the working folder; start it with "
                                         "Application.persistentDataPath)"
                                       : ""));
  }
  return path;
}

}  // namespace Platform
