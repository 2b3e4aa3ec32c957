#pragma once
// A 2D texture: pixels in memory, rows bottom first, with the engine's upload step. Main thread only.
//
// The pixel data a program reads and writes (SetPixel, ReadPixels, LoadRawTextureData) is the
// texture's memory copy; Apply uploads it, and what draws the texture (a sprite on screen) uses the
// uploaded copy, so a change shows only after Apply, as on a GPU. No mipmaps are kept.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/FrameBuffer.h"

namespace Platform {

enum class TextureFormat { RGB24 = 3, RGBA32 = 4 };

// 8-bit RGBA.
struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

class Texture2D {
 public:
  // Sizes below 1 count as 1. Starts all zero (transparent black), uploaded.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  TextureFormat GetFormat() const { return m_format; }
  int BytesPerPixel() const { return static_cast<int>(m_format); }
  const std::string& GetName() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // The memory copy: width * height * BytesPerPixel bytes, bottom row first.
  const std::vector<uint8_t>& GetRawTextureData() const { return m_pixels; }
  // Replaces the memory copy; throws std::invalid_argument unless `bytes` has exactly the size above.
  void LoadRawTextureData(std::span<const uint8_t> bytes);

  // Outside the texture: transparent black. RGB24 reads alpha 255.
  Rgba GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba colour);

  // Copies the screen rectangle (x, y, width, height) in pixels (origin bottom left; fractions cut
  // toward the origin, clipped to the screen) of the current engine's framebuffer, as drawn for this
  // frame, into the memory copy at (destX, destY) (clipped to the texture). Throws std::logic_error
  // without an engine.
  void ReadPixels(float x, float y, float width, float height, int destX, int destY,
                  bool recalculateMipMaps = true);
  // The same from a given buffer.
  void ReadPixelsFrom(const FrameBuffer& screen, float x, float y, float width, float height, int destX, int destY);

  // Uploads the memory copy (mipmaps are not kept; the flags are the engine's signature).
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  // The uploaded copy, in the layout of GetRawTextureData, and how many uploads were made.
  const std::vector<uint8_t>& UploadedData() const { return m_uploaded; }
  int64_t UploadCount() const { return m_uploadCount; }
  // An uploaded pixel (what drawing sees).
  Rgba UploadedPixel(int x, int y) const;

 private:
  int m_width, m_height;
  TextureFormat m_format;
  std::string m_name;
  std::vector<uint8_t> m_pixels;
  std::vector<uint8_t> m_uploaded;
  int64_t m_uploadCount = 0;
};

}  // namespace Platform
