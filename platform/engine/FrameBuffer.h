#pragma once
// The screen's pixels: what a player would see once a frame has been drawn. Main thread only.
//
// 8-bit RGB, 3 bytes per pixel, rows from the bottom row of the screen upwards, each row left to right,
// no padding: pixel (x, y) with y = 0 at the bottom, as screen coordinates and screen reads count.
//
// The engine keeps one, sized to the screen (Engine::GetFrameBuffer). It is drawn on demand: the first
// read of a frame from its end-of-frame phase on (or between frames) clears it to black and runs the
// painter (the UI toolkit installs one that draws its canvases), and later reads of the same frame
// reuse that drawing, so a frame nobody captures costs nothing. A read earlier in a frame draws the
// state of that moment and keeps nothing.
#include <cstdint>
#include <functional>
#include <vector>

namespace Platform {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

class FrameBuffer {
 public:
  FrameBuffer(int width, int height);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // width * height * 3 bytes, bottom row first.
  const std::vector<uint8_t>& Pixels() const { return m_pixels; }
  std::vector<uint8_t>& MutablePixels() { return m_pixels; }

  // Keeps nothing of the old pixels (all black). Sizes below 1 count as 1.
  void Resize(int width, int height);
  void Clear(Rgb colour = {});
  // Black outside the buffer.
  Rgb GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgb colour);
  // Blends `colour` with coverage `alpha` (0..255) over every pixel whose centre lies in the
  // rectangle [x0, x1) x [y0, y1) of screen coordinates (y up), clipped to the buffer.
  void BlendRect(float x0, float y0, float x1, float y1, Rgb colour, uint8_t alpha);
  // Blends one pixel (inside the buffer only).
  void BlendPixel(int x, int y, Rgb colour, uint8_t alpha) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || alpha == 0) return;
    BlendAt(Index(x, y), colour, alpha);
  }

  // The pixel span [x0, x1) of row y covered by a rectangle [rx0, rx1) (centre rule), clipped; empty
  // when x1 <= x0.
  void CoveredSpan(float rx0, float rx1, int& x0, int& x1) const;
  void CoveredRows(float ry0, float ry1, int& y0, int& y1) const;

  size_t Index(int x, int y) const { return (static_cast<size_t>(y) * m_width + x) * 3; }
  void BlendAt(size_t index, Rgb c, uint8_t alpha) {
    uint8_t* p = &m_pixels[index];
    if (alpha == 255) {
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      return;
    }
    p[0] = Mix(c.r, p[0], alpha);
    p[1] = Mix(c.g, p[1], alpha);
    p[2] = Mix(c.b, p[2], alpha);
  }
  // src * a + dst * (1 - a), a = alpha / 255, rounded.
  static uint8_t Mix(uint8_t src, uint8_t dst, uint8_t alpha) {
    unsigned v = src * alpha + dst * (255u - alpha) + 127u;
    return static_cast<uint8_t>((v + (v >> 8)) >> 8);
  }

 private:
  int m_width = 1, m_height = 1;
  std::vector<uint8_t> m_pixels;
};

// The engine's screen buffer with its painter and the per-frame drawing rule (see the top of this file).
class ScreenSurface {
 public:
  using Painter = std::function<void(FrameBuffer&)>;

  ScreenSurface(int width, int height) : m_buffer(width, height) {}

  // Replaces the painter (null: the screen stays black). Invalidates the current drawing.
  void SetPainter(Painter painter);
  bool HasPainter() const { return static_cast<bool>(m_painter); }
  // Forgets the drawing of this frame, so the next read draws again.
  void Invalidate() { m_drawnStamp = -1; }

  // The buffer drawn for `stamp` at the given size. `cacheable`: the drawing may be kept for reads
  // with the same stamp.
  FrameBuffer& Draw(int width, int height, int64_t stamp, bool cacheable);
  // The buffer as last drawn, without drawing.
  const FrameBuffer& Last() const { return m_buffer; }
  // Drawings made so far (for tests of the caching rule).
  int64_t DrawCount() const { return m_drawCount; }

 private:
  FrameBuffer m_buffer;
  Painter m_painter;
  int64_t m_drawnStamp = -1;
  int64_t m_drawCount = 0;
};

}  // namespace Platform
