#pragma once
// The application package: a zip file (read with libzip) or a folder of the same layout.
// "assets/" holds the streaming assets, "res/" the built-in resources. Thread-safe: every method may
// be called from any thread (zip reads are serialised by the package's lock).
//
// Paths inside the package are relative, with '/' (a '\' is read as '/'); "." segments are dropped.
// Absolute paths, drive letters, NUL bytes and ".." segments that leave the package are refused:
// such a path names nothing (Exists false, Read nullopt). For a folder package, a path that resolves
// (through links) outside the folder is refused as well.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Package {
 public:
  enum class Kind { Folder, Zip };

  // Opens a folder or a .zip file; null with the reason in `error` when it is missing or unreadable.
  static std::shared_ptr<Package> Open(const std::filesystem::path& path, std::string* error = nullptr);
  ~Package();

  Kind GetKind() const { return m_kind; }
  // The absolute path it was opened from.
  const std::filesystem::path& Path() const { return m_path; }

  // The confined form of `path` ("a/./b" -> "a/b"), or nullopt when it would leave the package.
  static std::optional<std::string> Normalize(std::string_view path);

  bool FileExists(std::string_view path) const;
  bool DirectoryExists(std::string_view path) const;
  // The whole file; nullopt when missing, refused or unreadable.
  std::optional<std::string> ReadFile(std::string_view path) const;
  // Files directly in `folder` (names relative to it), sorted; with recursive, every file below it
  // as a path relative to `folder`. Empty for a missing or refused folder. "" lists the root.
  std::vector<std::string> ListFiles(std::string_view folder, bool recursive = false) const;

  // The streaming-assets folder as a path string (Application::StreamingAssetsPath).
  std::string StreamingAssetsPath() const;
  // For a path beginning with StreamingAssetsPath() + "/": the package path ("assets/...");
  // nullopt otherwise.
  std::optional<std::string> StreamingAssetPath(std::string_view fullPath) const;

 private:
  Package() = default;
  struct ZipIndex;
  std::optional<std::filesystem::path> ConfinedFolderPath(const std::string& normalized) const;

  Kind m_kind = Kind::Folder;
  std::filesystem::path m_path;
  std::filesystem::path m_canonicalRoot;  // folder packages
  mutable std::mutex m_zipMutex;
  void* m_zip = nullptr;              // zip_t*, guarded by m_zipMutex
  std::unique_ptr<ZipIndex> m_index;  // zip entries, immutable after Open
};

}  // namespace Platform
