#pragma once
// What the mirror viewer program shows: the messages of one sender turned into frames. The size
// message sets the frame size (refused outside 1..MirrorFrame::kMaxSide per side); each screenshot is
// inflated into the frame (a damaged one is skipped, a short one changes only its bytes). Other ids
// are ignored. Thread-compatible: one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "devtools/MirrorFrame.h"

namespace QX::Game::Tool {

class ViewerFrames {
 public:
  enum class Result { Ignored, Resized, Shown, Refused, Skipped };

  // `message` is id and payload, as MirrorFrameReader hands them on. `note` explains a refusal or a
  // skip.
  Result Handle(const std::vector<uint8_t>& message, std::string& note);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // width * height * 3 bytes, RGB, bottom row first (as sent).
  const std::vector<uint8_t>& Pixels() const { return m_pixels; }
  int64_t FramesShown() const { return m_shown; }
  // The frame with its top row first, as windows and image files hold it.
  void TopRowFirst(std::vector<uint8_t>& out) const;

 private:
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_pixels, m_inflated;
  MirrorGzipDecoder m_decoder;
  int64_t m_shown = 0;
};

}  // namespace QX::Game::Tool
