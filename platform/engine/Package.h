#pragma once
// The application package: a zip file (read with libzip) or a folder of the same layout.
// "assets/" holds the streaming assets, "res/" the built-in resources. Thread-safe: every method may
// be called from any thread (zip reads are serialised by the package's lock).
//
// Paths inside the package are relative, with '/' (a '\' is read as '/'); "." segments are dropped.
// Absolute paths, drive letters, NUL bytes and ".." segments that leave the package are refused:
// such a path names nothing (Exists false, Read nullopt). For a folder package, a path that resolves
// (through links) outside the folder is refused as well.
//
// Reads are capped: an entry (zip) or file (folder) larger than MaxEntryBytes() is not read; a zip
// entry is inflated against the cap, so what its header claims does not matter. An entry that exists
// but cannot be read (damaged data, over the cap, an I/O error) is an error (PackageReadError naming
// the entry), never "missing".
//
// A folder package answers "is there such a name" from listings of its folders, read on first use and
// read again when a folder changes (one stat of the folder per look-up), so probing names that do not
// exist costs about what it costs in a zip; files added or removed while it is open are seen.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// An entry that exists but cannot be read: what failed and where ("damaged package entry 'res/a.js'
// in /p/app.zip: CRC error").
class PackageReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Package {
 public:
  enum class Kind { Folder, Zip };

  // Default of MaxEntryBytes(): 64 MiB, above any script, text or configuration a package carries.
  static constexpr uint64_t kDefaultMaxEntryBytes = 64ull << 20;

  // Opens a folder or a .zip file; null with the reason in `error` when it is missing or unreadable.
  static std::shared_ptr<Package> Open(const std::filesystem::path& path, std::string* error = nullptr);
  ~Package();

  Kind GetKind() const { return m_kind; }
  // The absolute path it was opened from.
  const std::filesystem::path& Path() const { return m_path; }

  // The confined form of `path` ("a/./b" -> "a/b"), or nullopt when it would leave the package.
  static std::optional<std::string> Normalize(std::string_view path);

  bool FileExists(std::string_view path) const;
  // The confined form of the first of `paths` that names a file, or nullopt. The same as FileExists
  // on each in turn; a folder package looks at a folder shared by consecutive paths once.
  std::optional<std::string> FirstFile(std::span<const std::string> paths) const;
  bool DirectoryExists(std::string_view path) const;
  // The whole file; nullopt when missing or refused. Throws PackageReadError when it exists but
  // cannot be read whole: damaged, larger than MaxEntryBytes(), or unreadable.
  std::optional<std::string> ReadFile(std::string_view path) const;

  // The largest entry ReadFile reads, in bytes (kDefaultMaxEntryBytes unless set).
  uint64_t MaxEntryBytes() const { return m_maxEntryBytes.load(std::memory_order_relaxed); }
  void SetMaxEntryBytes(uint64_t bytes) { m_maxEntryBytes.store(bytes, std::memory_order_relaxed); }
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
  struct FolderIndex;
  std::optional<std::filesystem::path> ConfinedFolderPath(const std::string& normalized) const;
  // The resolved path of an existing `normalized` inside the folder; nullopt when missing or outside.
  std::optional<std::filesystem::path> ExistingConfinedPath(const std::string& normalized) const;
  // Folder packages: whether the folder of `normalized` lists its last segment. False means the
  // name does not exist; true still needs the confinement and type checks.
  // `last` keeps the folder looked at by the previous call of a batch.
  struct FolderStat;
  bool FolderListed(std::string_view normalized, FolderStat* last = nullptr) const;
  bool FolderFileExists(const std::string& normalized, FolderStat* last = nullptr) const;

  std::string ReadZipEntry(const std::string& name, uint64_t index) const;
  std::string ReadFolderFile(const std::string& name, const std::filesystem::path& file) const;

  Kind m_kind = Kind::Folder;
  std::atomic<uint64_t> m_maxEntryBytes{kDefaultMaxEntryBytes};
  std::filesystem::path m_path;
  std::filesystem::path m_canonicalRoot;  // folder packages
  std::unique_ptr<FolderIndex> m_folder;  // folder packages: listings, guarded by their own lock
  mutable std::mutex m_zipMutex;
  void* m_zip = nullptr;              // zip_t*, guarded by m_zipMutex
  std::unique_ptr<ZipIndex> m_index;  // zip entries, immutable after Open
};

}  // namespace Platform
