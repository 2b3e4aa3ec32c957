#include "startup/FileExtension.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Package.h"
#include "platform/uikit/Utf8.h"
#include "startup/ModulePath.h"

namespace Utils {
namespace {

namespace fs = std::filesystem;

std::string FileNotFound(const std::string& path) { return "Could not find file '" + path + "'."; }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw std::runtime_error(FileNotFound(path));
    throw std::runtime_error("Could not read file '" + path + "'.");
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Could not read file '" + path + "'.");
  return bytes;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  size_t n = bytes.size() / 2;
  auto unit = [&](size_t i) {
    auto b0 = static_cast<unsigned char>(bytes[2 * i]), b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
  };
  for (size_t i = 0; i < n; ++i) {
    char16_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      Platform::AppendUtf8(out, cp);
      ++i;
    } else {
      Platform::AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? U'\uFFFD' : static_cast<char32_t>(u));
    }
  }
  if (bytes.size() % 2) Platform::AppendUtf8(out, U'\uFFFD');
  return out;
}

std::string DecodeUtf32(std::string_view bytes, bool bigEndian) {
  std::string out;
  size_t n = bytes.size() / 4;
  for (size_t i = 0; i < n; ++i) {
    char32_t cp = 0;
    for (int k = 0; k < 4; ++k) {
      auto b = static_cast<unsigned char>(bytes[4 * i + (bigEndian ? k : 3 - k)]);
      cp = (cp << 8) | b;
    }
    Platform::AppendUtf8(out, cp);  // surrogates and values above U+10FFFF become U+FFFD
  }
  if (bytes.size() % 4) Platform::AppendUtf8(out, U'\uFFFD');
  return out;
}

class PlainFileStream : public FileReadStream {
 public:
  explicit PlainFileStream(const std::string& path) : m_in(path, std::ios::binary) {
    if (!m_in) throw std::runtime_error(FileNotFound(path));
    m_in.seekg(0, std::ios::end);
    m_length = static_cast<int64_t>(m_in.tellg());
    m_in.seekg(0);
  }
  int64_t Length() const override { return m_length; }
  int64_t Position() const override { return m_position; }
  std::vector<uint8_t> Read(int32_t count) override {
    if (!m_in.is_open() || count <= 0) return {};
    std::vector<uint8_t> out(static_cast<size_t>(std::min<int64_t>(count, m_length - m_position)));
    m_in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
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
  if (!m_StreamingAssetsPath) m_StreamingAssetsPath = Platform::Application::StreamingAssetsPath() + "/";
  return *m_StreamingAssetsPath;
}

void FileExtension::ResetForTests() { m_StreamingAssetsPath.reset(); }

namespace {

// The package reader, when this path goes to it: on Android, and wherever the package is an archive
// (its streaming-assets folder is then no folder of the file system).
Platform::Package* PackageFor(const std::string& path, const std::string& prefix) {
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
  std::optional<std::string> inside = JavascriptUtils::ModulePath::Normalize(rest);
  if (!inside) throw std::runtime_error("Path '" + path + "' leaves the application package's assets.");
  return "assets/" + *inside;
}

static Platform::Package& CurrentPackage() { return *Platform::Engine::Current()->GetPackage(); }

bool FileExtension::FileExist(const std::string& path) {
  try {
    if (auto inside = PackagePath(path)) return CurrentPackage().FileExists(*inside);
  } catch (const std::runtime_error&) {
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
    std::optional<std::string> bytes = CurrentPackage().ReadFile(*inside);
    if (!bytes) throw std::runtime_error(FileNotFound(path));
    return DecodeText(*bytes);
  }
  return DecodeText(ReadBytes(path));
}

std::shared_ptr<FileReadStream> FileExtension::OpenRead(const std::string& path) {
  if (auto inside = PackagePath(path)) {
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
  const bool slash = !path.empty() && (path.back() == '/' || path.back() == '\\');
  for (const auto& entry : fs::directory_iterator(path)) {
    if (entry.is_regular_file(ec)) files.push_back(path + (slash ? "" : "/") + entry.path().filename().string());
  }
  return files;
}

std::string FileExtension::DecodeText(std::string_view bytes) {
  auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  using namespace std::string_view_literals;
  if (starts("\xEF\xBB\xBF"sv)) return Platform::CodePointsToUtf8(Platform::Utf8ToCodePoints(bytes.substr(3)));
  if (starts("\xFF\xFE\x00\x00"sv)) return DecodeUtf32(bytes.substr(4), false);
  if (starts("\x00\x00\xFE\xFF"sv)) return DecodeUtf32(bytes.substr(4), true);
  if (starts("\xFF\xFE"sv)) return DecodeUtf16(bytes.substr(2), false);
  if (starts("\xFE\xFF"sv)) return DecodeUtf16(bytes.substr(2), true);
  return Platform::CodePointsToUtf8(Platform::Utf8ToCodePoints(bytes));
}

}  // namespace Utils
