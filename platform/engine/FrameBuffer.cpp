/*
 * Stores the screen as packed RGB bytes and redraws it only when a read needs it. Rectangles
 * become whole pixels through one centre rule, shared by columns and rows, before blending.
 * ScreenSurface clears or resizes its buffer, runs the painter and remembers the stamp of a
 * drawing that may be reused.
 */
#include "platform/engine/FrameBuffer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

FrameBuffer::FrameBuffer(int width, int height) { Resize(width, height); }

void FrameBuffer::Resize(int width, int height) {
  m_width = std::max(width, 1);
  m_height = std::max(height, 1);
  m_pixels.assign(static_cast<size_t>(m_width) * m_height * 3, 0);
}

void FrameBuffer::Clear(Rgb colour) {
  if (colour == Rgb{}) {
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t{0});
    return;
  }
  for (size_t i = 0; i < m_pixels.size(); i += 3) {
    m_pixels[i] = colour.r, m_pixels[i + 1] = colour.g, m_pixels[i + 2] = colour.b;
  }
}

Rgb FrameBuffer::GetPixel(int x, int y) const {
  // The check must precede Index, which would turn a negative coordinate into a huge offset.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
  const uint8_t* p = &m_pixels[Index(x, y)];
  return {p[0], p[1], p[2]};
}

void FrameBuffer::SetPixel(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  uint8_t* p = &m_pixels[Index(x, y)];
  p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
}

namespace {
// Pixels whose centre c + 0.5 lies in [a, b): from ceil(a - 0.5) to ceil(b - 0.5), clamped to [0, n].
void Span(float a, float b, int n, int& lo, int& hi) {
  if (!(a == a) || !(b == b)) {  // NaN covers nothing
    lo = hi = 0;
    return;
  }
  // For [1.5, 3.2) this gives 1 and 3: pixels 1 and 2, with centres 1.5 and 2.5. A rectangle
  // starting at 3.2 begins at pixel 3, so neighbours never blend a pixel twice.
  double l = std::ceil(static_cast<double>(a) - 0.5), h = std::ceil(static_cast<double>(b) - 0.5);
  // Clamping happens before the cast because an infinite or huge double does not fit an int.
  lo = static_cast<int>(std::clamp(l, 0.0, static_cast<double>(n)));
  hi = static_cast<int>(std::clamp(h, 0.0, static_cast<double>(n)));
}
}  // namespace

void FrameBuffer::CoveredSpan(float rx0, float rx1, int& x0, int& x1) const { Span(rx0, rx1, m_width, x0, x1); }
void FrameBuffer::CoveredRows(float ry0, float ry1, int& y0, int& y1) const { Span(ry0, ry1, m_height, y0, y1); }

void FrameBuffer::BlendRect(float x0, float y0, float x1, float y1, Rgb colour, uint8_t alpha) {
  if (alpha == 0) return;
  int ax, bx, ay, by;
  CoveredSpan(x0, x1, ax, bx);
  CoveredRows(y0, y1, ay, by);
  // A reversed or fully clipped rectangle gives an empty span, so nothing is drawn.
  for (int y = ay; y < by; ++y) {
    size_t i = Index(ax, y);
    for (int x = ax; x < bx; ++x, i += 3) BlendAt(i, colour, alpha);
  }
}

void ScreenSurface::SetPainter(Painter painter) {
  m_painter = std::move(painter);
  Invalidate();
}

FrameBuffer& ScreenSurface::Draw(int width, int height, int64_t stamp, bool cacheable) {
  // Compared with the same minimum of 1 that Resize applies; otherwise a size of 0 would never
  // match and every read would redraw.
  bool sized = m_buffer.Width() == std::max(width, 1) && m_buffer.Height() == std::max(height, 1);
  if (sized && cacheable && stamp == m_drawnStamp) return m_buffer;
  if (!sized) m_buffer.Resize(width, height);
  else m_buffer.Clear();
  ++m_drawCount;
  if (m_painter) {
    // Running a copy keeps the callable alive if it calls SetPainter.
    Painter painter = m_painter;  // the painter may replace itself
    painter(m_buffer);
  }
  m_drawnStamp = cacheable ? stamp : -1;
  return m_buffer;
}

}  // namespace Platform
