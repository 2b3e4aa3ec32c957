/*
 * Routes file queries to either the application package or the file system, and turns file bytes
 * into UTF-8 text. PackagePath makes the choice: a value means the package, addressed by a path
 * under "assets", and nullopt means the file system with the path unchanged. The existence checks,
 * reads and listing ask it first. The prefix it compares against is cached in a static on first
 * use, so a change of package needs ResetForTests. ReadAllText ends in DecodeText, whereas
 * OpenRead hands out raw bytes.
 */
#include "startup/FileExtension.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Package.h"
#include "platform/engine/TextCodec.h"
#include "startup/ModulePath.h"

namespace Utils {
namespace {

namespace fs = std::filesystem;

std::string FileNotFound(const std::string& path) { return "Could not find file '" + path + "'."; }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The open has failed, so this check only picks the message: an existing regular file reports
    // a read problem, anything else a missing file. The error_code form keeps a failed status
    // query from throwing an error of its own.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw std::runtime_error(FileNotFound(path));
    throw std::runtime_error("Could not read file '" + path + "'.");
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Could not read file '" + path + "'.");
  return bytes;
}

class PlainFileStream : public FileReadStream {
 public:
  explicit PlainFileStream(const std::string& path) : m_in(path, std::ios::binary) {
    if (!m_in) throw std::runtime_error(FileNotFound(path));
    m_in.seekg(0, std::ios::end);
    // The length is fixed at opening. Read never goes past it, so bytes appended later are not
    // returned.
    m_length = static_cast<int64_t>(m_in.tellg());
    m_in.seekg(0);
  }
  int64_t Length() const override { return m_length; }
  int64_t Position() const override { return m_position; }
  std::vector<uint8_t> Read(int32_t count) override {
    if (!m_in.is_open() || count <= 0) return {};
    // With length 1 and position 0, Read(10) asks for min(10, 1 - 0) = 1 byte; the next call asks
    // for 0 and returns an empty vector.
    std::vector<uint8_t> out(static_cast<size_t>(std::min<int64_t>(count, m_length - m_position)));
    m_in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // If the file shrank after opening, fewer bytes arrive than asked for. Trimming to gcount
    // keeps zero filler out of the result and the position at what was really read.
    out.resize(static_cast<size_t>(m_in.gcount()));
    m_position += static_cast<int64_t>(out.size());
    return out;
  }
  void Close() override { m_in.close(); }

 private:
  std::ifstream m_in;  // opened for reading only: the loaders never write their files
  int64_t m_length = 0;
  int64_t m_position = 0;
};

class BytesStream : public FileReadStream {
 public:
  explicit BytesStream(std::string bytes) : m_bytes(std::move(bytes)) {}
  int64_t Length() const override { return static_cast<int64_t>(m_bytes.size()); }
  int64_t Position() const override { return m_position; }
  std::vector<uint8_t> Read(int32_t count) override {
    // The closed check must come before the subtraction: Close empties m_bytes but leaves
    // m_position, so after an earlier read the unsigned difference would wrap.
    if (m_closed || count <= 0) return {};
    size_t take = std::min(static_cast<size_t>(count), m_bytes.size() - static_cast<size_t>(m_position));
    std::vector<uint8_t> out(m_bytes.begin() + m_position, m_bytes.begin() + m_position + take);
    m_position += static_cast<int64_t>(take);
    return out;
  }
  void Close() override {
    m_closed = true;
    m_bytes.clear();
  }

 private:
  std::string m_bytes;
  int64_t m_position = 0;
  bool m_closed = false;
};

}  // namespace

std::optional<std::string> FileExtension::m_StreamingAssetsPath;

const std::string& FileExtension::StreamingAssetsPrefix() {
  // The trailing slash keeps a sibling folder whose name merely starts the same from matching. The
  // returned reference points into the static, so it holds only until ResetForTests.
  if (!m_StreamingAssetsPath) m_StreamingAssetsPath = Platform::Application::StreamingAssetsPath() + "/";
  return *m_StreamingAssetsPath;
}

void FileExtension::ResetForTests() { m_StreamingAssetsPath.reset(); }

namespace {

// The package reader, when this path goes to it: on Android, and wherever the package is an archive
// (its streaming-assets folder is then no folder of the file system).
Platform::Package* PackageFor(const std::string& path, const std::string& prefix) {
  // A path shorter than the prefix compares unequal, so the streaming-assets folder written
  // without its final slash goes to the file system.
  if (path.compare(0, prefix.size(), prefix) != 0) return nullptr;
  Platform::Engine* engine = Platform::Engine::Current();
  Platform::Package* package = engine ? engine->GetPackage() : nullptr;
  if (!package) return nullptr;
  bool archive = package->GetKind() == Platform::Package::Kind::Zip;
  return archive || Platform::Application::Platform() == Platform::RuntimePlatform::Android ? package : nullptr;
}

}  // namespace

std::optional<std::string> FileExtension::PackagePath(const std::string& path) {
  const std::string& prefix = StreamingAssetsPrefix();
  if (!PackageFor(path, prefix)) return std::nullopt;
  std::string rest = path.substr(prefix.size());
  if (rest.empty()) return std::string("assets");
  // After the prefix, "javascript/./lib/../app-update.js" becomes
  // "assets/javascript/app-update.js". A rest such as "../res/AppConfig.json" throws instead of
  // returning nullopt, which callers would take as leave to try the file system.
  std::optional<std::string> inside = JavascriptUtils::ModulePath::Normalize(rest);
  if (!inside) throw std::runtime_error("Path '" + path + "' leaves the application package's assets.");
  return "assets/" + *inside;
}

// Dereferences both pointers unchecked: call it only after PackagePath has returned a value, which
// shows that an engine and its package exist.
static Platform::Package& CurrentPackage() { return *Platform::Engine::Current()->GetPackage(); }

bool FileExtension::FileExist(const std::string& path) {
  try {
    if (auto inside = PackagePath(path)) return CurrentPackage().FileExists(*inside);
  } catch (const std::runtime_error&) {
    // A path that climbs out of the assets counts as absent, and returning here keeps it from the
    // file system check below.
    return false;
  }
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FileExtension::DirectoryExist(const std::string& path) {
  try {
    if (auto inside = PackagePath(path)) return CurrentPackage().DirectoryExists(*inside);
  } catch (const std::runtime_error&) {
    return false;
  }
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string FileExtension::ReadAllText(const std::string& path) {
  if (auto inside = PackagePath(path)) {
    // A damaged or oversized entry throws the package's error, which names the entry.
    std::optional<std::string> bytes = CurrentPackage().ReadFile(*inside);
    if (!bytes) throw std::runtime_error(FileNotFound(path));
    return DecodeText(std::move(*bytes));
  }
  return DecodeText(ReadBytes(path));
}

std::shared_ptr<FileReadStream> FileExtension::OpenRead(const std::string& path) {
  if (auto inside = PackagePath(path)) {
    // The whole entry is held in memory and owned by the stream; a plain file is read piece by
    // piece instead.
    std::optional<std::string> bytes = CurrentPackage().ReadFile(*inside);
    if (!bytes) throw std::runtime_error(FileNotFound(path));
    return std::make_shared<BytesStream>(std::move(*bytes));
  }
  return std::make_shared<PlainFileStream>(path);
}

std::vector<std::string> FileExtension::GetFiles(const std::string& path) {
  if (auto inside = PackagePath(path)) {
    if (!CurrentPackage().DirectoryExists(*inside))
      throw std::runtime_error("Could not find a part of the path '" + path + "'.");
    return CurrentPackage().ListFiles(*inside);
  }
  std::error_code ec;
  if (!fs::is_directory(path, ec)) throw std::runtime_error("Could not find a part of the path '" + path + "'.");
  std::vector<std::string> files;
  // Both "dir" and "dir/" give "dir/a.txt".
  const bool slash = !path.empty() && (path.back() == '/' || path.back() == '\\');
  for (const auto& entry : fs::directory_iterator(path)) {
    // Subfolders are left out, and so is an entry whose type cannot be determined. The iteration
    // order is unspecified, so a caller that needs an order must sort.
    if (entry.is_regular_file(ec)) files.push_back(path + (slash ? "" : "/") + entry.path().filename().string());
  }
  return files;
}

std::string FileExtension::DecodeText(std::string&& bytes) {
  // Well-formed UTF-8 (the common case) keeps its buffer: no copy of a large script.
  size_t bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // The FF FE test also catches the UTF-32 little-endian mark, which begins with the same two
  // bytes. These encodings need a conversion into a new string.
  if (!bom && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0 ||
               bytes.compare(0, 4, std::string_view("\x00\x00\xFE\xFF", 4)) == 0))
    return DecodeText(std::string_view(bytes));
  if (!Platform::IsValidUtf8(std::string_view(bytes).substr(bom))) return DecodeText(std::string_view(bytes));
  bytes.erase(0, bom);
  // Hands the caller's buffer to the result: a UTF-8 mark plus "seed" shrinks from 7 bytes to 4 in
  // place.
  return std::move(bytes);
}

std::string FileExtension::DecodeText(std::string_view bytes) {
  auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  using namespace std::string_view_literals;
  if (starts("\xEF\xBB\xBF"sv)) return Platform::SanitizeUtf8(bytes.substr(3));
  // Must be tested before the UTF-16 mark FF FE, which is a prefix of this one; otherwise UTF-32
  // text would be decoded as UTF-16. The sv literals keep the zero bytes in the marks.
  if (starts("\xFF\xFE\x00\x00"sv)) return Platform::DecodeUtf32Bytes(bytes.substr(4), false);
  if (starts("\x00\x00\xFE\xFF"sv)) return Platform::DecodeUtf32Bytes(bytes.substr(4), true);
  if (starts("\xFF\xFE"sv)) return Platform::DecodeUtf16Bytes(bytes.substr(2), false);
  if (starts("\xFE\xFF"sv)) return Platform::DecodeUtf16Bytes(bytes.substr(2), true);
  return Platform::SanitizeUtf8(bytes);
}

}  // namespace Utils
