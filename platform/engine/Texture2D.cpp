/*
 * Holds a texture as two equally sized byte buffers, with pixel (x, y) at (y * width + x) * bytes
 * per pixel and no padding between rows. Pixel writes, raw loads and framebuffer copies change
 * only m_pixels; Apply then copies it whole into m_uploaded. Pixel access and framebuffer copies
 * drop what lies outside the texture, whereas a raw load of the wrong size throws.
 */
#include "platform/engine/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/engine/Engine.h"

namespace Platform {

Texture2D::Texture2D(int width, int height, TextureFormat format, bool /*mipChain*/)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_format(format) {
  // The cast comes first so that the product is computed in size_t rather than int.
  m_pixels.assign(static_cast<size_t>(m_width) * m_height * BytesPerPixel(), 0);
  m_uploaded = m_pixels;
}

void Texture2D::LoadRawTextureData(std::span<const uint8_t> bytes) {
  // Checked before anything is written, so a rejected call leaves the pixels unchanged.
  if (bytes.size() != m_pixels.size()) {
    throw std::invalid_argument("Texture2D.LoadRawTextureData: " + std::to_string(bytes.size()) +
                                " bytes given, the texture holds " + std::to_string(m_pixels.size()));
  }
  std::copy(bytes.begin(), bytes.end(), m_pixels.begin());
}

namespace {
// i must be the first byte of a pixel already checked to lie inside the buffer, since nothing is
// checked here.
Rgba ReadAt(const std::vector<uint8_t>& data, size_t i, TextureFormat f) {
  if (f == TextureFormat::RGB24) return {data[i], data[i + 1], data[i + 2], 255};
  return {data[i], data[i + 1], data[i + 2], data[i + 3]};
}
}  // namespace

Rgba Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
  return ReadAt(m_pixels, (static_cast<size_t>(y) * m_width + x) * BytesPerPixel(), m_format);
}

Rgba Texture2D::UploadedPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
  return ReadAt(m_uploaded, (static_cast<size_t>(y) * m_width + x) * BytesPerPixel(), m_format);
}

void Texture2D::SetPixel(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  // In a texture 4 pixels wide with 3 bytes each, (2, 1) starts at byte (1 * 4 + 2) * 3 = 18.
  uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * BytesPerPixel()];
  p[0] = c.r, p[1] = c.g, p[2] = c.b;
  // With RGB24, p[3] would be the next pixel's red, or lie past the end for the last pixel.
  if (m_format == TextureFormat::RGBA32) p[3] = c.a;
}

void Texture2D::ReadPixels(float x, float y, float width, float height, int destX, int destY, bool) {
  ReadPixelsFrom(CurrentEngine().GetFrameBuffer(), x, y, width, height, destX, destY);
}

void Texture2D::ReadPixelsFrom(const FrameBuffer& screen, float x, float y, float width, float height, int destX,
                               int destY) {
  // Whole pixels of the source rectangle, clipped to the screen.
  auto toInt = [](float v) { return std::isfinite(v) ? static_cast<long long>(std::floor(std::clamp(v, -1e9f, 1e9f))) : 0LL; };
  // Negative, NaN and infinite sizes become 0, and the 1e9 cap keeps the cast and the sums below
  // in range.
  auto toSize = [](float v) { return std::isfinite(v) && v > 0 ? static_cast<long long>(std::min(v, 1e9f)) : 0LL; };
  long long sx0 = toInt(x), sy0 = toInt(y);
  // The far edges are taken before the near ones are clipped: x = -2 with width 5 ends at column
  // 3, leaving columns 0 to 2.
  long long sx1 = sx0 + toSize(width), sy1 = sy0 + toSize(height);
  sx0 = std::max(sx0, 0LL), sy0 = std::max(sy0, 0LL);
  sx1 = std::min<long long>(sx1, screen.Width()), sy1 = std::min<long long>(sy1, screen.Height());
  const int bpp = BytesPerPixel();
  const std::vector<uint8_t>& src = screen.Pixels();
  // The source columns that land inside the texture (the same for every row).
  const long long c0 = std::max(sx0, sx0 - destX), c1 = std::min(sx1, sx0 - destX + m_width);
  // With destX = -3, a texture 10 wide and screen columns 0 to 19, c0 is 3 and c1 is 13, which
  // land on texture columns 0 to 9. Only rows still need a test in the loop.
  for (long long row = sy0; row < sy1; ++row) {
    long long ty = destY + (row - sy0);
    if (ty < 0 || ty >= m_height || c1 <= c0) continue;
    if (bpp == 3) {  // same layout: one copy per row
      std::memcpy(&m_pixels[(static_cast<size_t>(ty) * m_width + static_cast<size_t>(destX + (c0 - sx0))) * 3],
                  &src[screen.Index(static_cast<int>(c0), static_cast<int>(row))], static_cast<size_t>(c1 - c0) * 3);
      continue;
    }
    for (long long col = c0; col < c1; ++col) {
      long long tx = destX + (col - sx0);
      const uint8_t* s = &src[screen.Index(static_cast<int>(col), static_cast<int>(row))];
      uint8_t* d = &m_pixels[(static_cast<size_t>(ty) * m_width + static_cast<size_t>(tx)) * bpp];
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
      // The three bytes taken from the screen hold no alpha, so the pixel is made opaque.
      if (bpp == 4) d[3] = 255;
    }
  }
}

void Texture2D::Apply(bool, bool) {
  m_uploaded = m_pixels;
  ++m_uploadCount;
}

}  // namespace Platform
