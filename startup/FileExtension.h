#pragma once
// File access for the start-up road that also reads inside the application package. A path under the
// streaming-assets prefix is served by the package reader when the package is an archive (as an
// Android application package is); every other path, and every path when the package is a plain
// folder, goes to the file system. Main thread only (the preload's worker reads files directly).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Utils {

// A read-only byte stream on one file. Main thread only.
class FileReadStream {
 public:
  virtual ~FileReadStream() = default;
  virtual int64_t Length() const = 0;
  virtual int64_t Position() const = 0;
  // Up to `count` bytes from the position on; fewer at the end, none once closed.
  virtual std::vector<uint8_t> Read(int32_t count) = 0;
  virtual void Close() = 0;
};

class FileExtension {
 public:
  static bool FileExist(const std::string& path);
  static bool DirectoryExist(const std::string& path);
  // The whole text as UTF-8: the encoding comes from a byte-order mark (UTF-8, UTF-16 or UTF-32, which
  // is dropped), else UTF-8; ill-formed sequences become U+FFFD. A missing file throws
  // std::runtime_error naming the path.
  static std::string ReadAllText(const std::string& path);
  // The file opened read-only; a missing file throws std::runtime_error naming the path.
  static std::shared_ptr<FileReadStream> OpenRead(const std::string& path);
  // The files directly in the folder: inside the package their names as the package lists them,
  // otherwise the folder path joined with each file name. A missing folder throws.
  static std::vector<std::string> GetFiles(const std::string& path);

  // The streaming-assets folder followed by "/", computed on first use.
  static const std::string& StreamingAssetsPrefix();
  // Forgets the cached prefix (tests that switch packages).
  static void ResetForTests();

  // Bytes to UTF-8 text as ReadAllText decodes a file. The rvalue form reuses the buffer of
  // well-formed UTF-8 (no copy).
  static std::string DecodeText(std::string_view bytes);
  static std::string DecodeText(std::string&& bytes);

 private:
  // The path inside the package when the package route applies: the rest after the prefix, normalised;
  // refused (std::runtime_error) when it climbs out with "..".
  static std::optional<std::string> PackagePath(const std::string& path);
  static std::optional<std::string> m_StreamingAssetsPath;
};

}  // namespace Utils
