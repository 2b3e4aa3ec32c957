/*
 * Saves the rendered screen as a PNG file. ScreenShotAndSave starts the Capture coroutine, which
 * waits for the end of the frame, reads the pixels through a texture, checks the file name, and
 * passes the rows through EncodePng to WriteFile. A refused name and a failed write are both
 * logged and reported to the callback as false.
 */
#include "assets/util/ScreenShot.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/DataFile.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture2D.h"

namespace {

// PNG stores integers with the most significant byte first: 30 becomes 00 00 00 1E.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because the CRC covers the type and the data but not the
  // length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// The data folder path for a relative name, or empty when the name could leave the folder.
std::filesystem::path InsideDataFolder(const std::string& fileName) {
  std::filesystem::path root = Platform::Application::PersistentDataPath();
  // A NUL inside the name would end it early in a system call, so the file opened would differ
  // from the name checked.
  if (root.empty() || fileName.empty() || fileName.find('\0') != std::string::npos) return {};
  std::filesystem::path rel(fileName);
  if (rel.is_absolute() || rel.has_root_name()) return {};
  // Whole segments are compared: "a..b.png" passes, while "shots/../a.png" is refused although it
  // would stay inside.
  for (const auto& part : rel) {
    if (part == "..") return {};
  }
  return root / rel;
}

bool WriteFile(const std::filesystem::path& target, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  // The error_code overload keeps a failure here from throwing outside the try block below.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  try {
    Platform::WriteFileAtomically(target.string(),
                                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::vector<uint8_t> ScreenShot::EncodePng(const std::vector<uint8_t>& rgb, int width, int height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter choice, no interlace
  Chunk(out, "IHDR", header);
  // Rows top first, each behind filter byte 0.
  std::vector<uint8_t> raw;
  const size_t stride = static_cast<size_t>(width) * 3;
  // Each row takes one filter byte more than its colours: 91 bytes at width 30.
  raw.reserve((stride + 1) * height);
  // The input has the bottom row first, so the walk starts at its end: for height 20, row 19 is
  // written first.
  for (int y = height - 1; y >= 0; --y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + y * stride, rgb.begin() + (y + 1) * stride);
  }
  // This is the worst-case size. compress2 replaces it with the bytes really written, and packed
  // is cut to that before its length goes into the chunk.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED);
  packed.resize(size);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
  return out;
}

void ScreenShot::ScreenShotAndSave(const std::string& fileName, std::function<void(bool)> callback) {
  StartCoroutine(Capture(fileName, std::move(callback)));
}

// The parameters are taken by value because the coroutine resumes after ScreenShotAndSave has
// returned, when a reference to the caller's string could dangle.
Platform::Routine ScreenShot::Capture(std::string fileName, std::function<void(bool)> callback) {
  co_await Platform::WaitForEndOfFrame();
  const int width = Platform::Screen::Width(), height = Platform::Screen::Height();
  bool saved = false;
  {
    // Declared in an inner block so that the texture is gone before the callback runs.
    Platform::Texture2D texture(width, height, Platform::TextureFormat::RGB24, false);
    texture.ReadPixels(0, 0, static_cast<float>(width), static_cast<float>(height), 0, 0, false);
    texture.Apply();
    std::filesystem::path target = InsideDataFolder(fileName);
    if (target.empty()) {
      Platform::Log::Error("[ScreenShot] refused file name: " + fileName);
    } else {
      saved = WriteFile(target, EncodePng(texture.GetRawTextureData(), width, height));
      if (!saved) Platform::Log::Error("[ScreenShot] could not write " + target.string());
    }
  }
  if (callback) callback(saved);
}
