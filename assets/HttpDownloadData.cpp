/*
 * Checks and builds the paths a download uses, and computes its progress. The checks throw before
 * a file is touched, and TempPath keeps the temp file in the target's folder, so the later rename
 * stays within one directory.
 */
#include "assets/HttpDownloadData.h"

#include <filesystem>
#include <stdexcept>

namespace DownloadPaths {

void CheckTarget(const std::string& filePath) {
  if (filePath.empty()) throw std::invalid_argument("download: the target path is empty");
  if (filePath.find('\0') != std::string::npos) throw std::invalid_argument("download: the target path holds NUL");
  std::string name = std::filesystem::path(filePath).filename().string();
  if (name.empty() || name == "." || name == "..") {
    throw std::invalid_argument("download: the target \"" + filePath + "\" names no file");
  }
}

void CheckMd5ForPath(const std::string& md5) {
  for (char c : md5) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) throw std::invalid_argument("download: the MD5 \"" + md5 + "\" is not hex digits, so it cannot name a file");
  }
}

std::string TempPath(const std::string& filePath, const std::string& infix) {
  std::filesystem::path p(filePath);
  // Only the last extension counts: "d/a.tar.gz" with infix "-0f" becomes "d/a.tar-0f.gz.tmp".
  std::string name = p.stem().string() + infix + p.extension().string() + ".tmp";
  return p.has_parent_path() ? (p.parent_path() / name).string() : name;
}

float Progress(int64_t received, int64_t expected) {
  if (expected <= 0) return 0.0f;
  // Not clamped: 150 bytes received of 100 expected gives 1.5.
  return static_cast<float>(received) / static_cast<float>(expected);
}

}  // namespace DownloadPaths
