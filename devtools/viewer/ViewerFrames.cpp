/*
 * Decodes one sender's messages into a frame buffer. A size message allocates both buffers, and a
 * later screenshot passes through m_inflated into m_pixels, which TopRowFirst copies out flipped.
 * An empty m_pixels means that no usable size is set, and screenshots are then ignored.
 */
#include "devtools/viewer/ViewerFrames.h"

#include <cstring>
#include <span>

namespace QX::Game::Tool {

ViewerFrames::Result ViewerFrames::Handle(const std::vector<uint8_t>& message, std::string& note) {
  if (message.size() < 4) return Result::Ignored;
  // Little-endian: bytes 2, 1, 0, 0 give 258. The top byte is made unsigned first so that its
  // shift can't run into a sign bit.
  const int32_t id = static_cast<int32_t>(message[0] | message[1] << 8 | message[2] << 16 |
                                          static_cast<uint32_t>(message[3]) << 24);
  const std::span<const uint8_t> payload(message.data() + 4, message.size() - 4);
  if (id == MirrorFrame::kScreenSize) {
    int w = 0, h = 0;
    if (!MirrorFrame::ParseScreenSize(payload, w, h)) return Result::Ignored;
    if (!MirrorFrame::AcceptableSize(w, h)) {
      m_width = m_height = 0;
      m_pixels.clear();
      m_inflated.clear();
      note = "refused a frame size of " + std::to_string(w) + "x" + std::to_string(h) + " (each side 1 to " +
             std::to_string(MirrorFrame::kMaxSide) + ")";
      return Result::Refused;
    }
    m_width = w, m_height = h;
    m_pixels.assign(static_cast<size_t>(w) * h * 3, 0);
    m_inflated.assign(m_pixels.size(), 0);
    return Result::Resized;
  }
  if (id != MirrorFrame::kScreenShot || m_pixels.empty()) return Result::Ignored;
  std::string error;
  const int64_t n = m_decoder.Inflate(payload, m_inflated.data(), m_inflated.size(), error);
  if (n < 0) {
    note = "skipped a damaged screenshot frame: " + error;
    return Result::Skipped;
  }
  // Inflate wrote to a second buffer, so a damaged message that failed above has not touched the
  // frame.
  std::memcpy(m_pixels.data(), m_inflated.data(), static_cast<size_t>(n));
  ++m_shown;
  return Result::Shown;
}

void ViewerFrames::TopRowFirst(std::vector<uint8_t>& out) const {
  const size_t row = static_cast<size_t>(m_width) * 3;
  out.resize(m_pixels.size());
  // With a height of 3, output row 0 comes from stored row 2.
  for (int y = 0; y < m_height; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * row, m_pixels.data() + static_cast<size_t>(m_height - 1 - y) * row,
                row);
}

}  // namespace QX::Game::Tool
