// The mirror viewer's frame reader and frame handling over arbitrary bytes. The first 8 bytes seed
// the split points; the rest is the stream. Checks: the stream yields the same messages and the same
// end (framed or dropped for a bad length) whether fed whole or in random pieces; every message holds
// at least its id and fits the length limit; handling the messages keeps the frame buffer at
// width * height * 3 bytes within the size limit and never writes past it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "devtools/MirrorFrame.h"
#include "devtools/viewer/ViewerFrames.h"

using QX::Game::Tool::MirrorFrame;
using QX::Game::Tool::MirrorFrameReader;
using QX::Game::Tool::ViewerFrames;

namespace {

// Small limits, so the fuzzer reaches them.
constexpr int32_t kMaxLength = 1 << 16;

struct Run {
  std::vector<std::vector<uint8_t>> messages;
  MirrorFrameReader::Status status = MirrorFrameReader::Status::Ok;
  MirrorFrameReader reader{kMaxLength};
  void Feed(const uint8_t* p, size_t n) {
    if (status != MirrorFrameReader::Status::Ok) return;
    status = reader.Feed(p, n, [this](std::vector<uint8_t>&& m) {
      if (m.size() < 4 || m.size() > static_cast<size_t>(kMaxLength)) std::abort();
      messages.push_back(std::move(m));
    });
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint64_t seed = 0;
  const size_t seedBytes = size < 8 ? size : 8;
  std::memcpy(&seed, data, seedBytes);
  const uint8_t* stream = data + seedBytes;
  const size_t n = size - seedBytes;

  Run whole, pieces;
  whole.Feed(stream, n);
  for (size_t pos = 0; pos < n;) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    size_t piece = static_cast<size_t>(seed >> 59);  // 0..31, empty pieces included
    if (piece > n - pos) piece = n - pos;
    pieces.Feed(stream + pos, piece);
    pos += piece;
  }
  if (whole.messages != pieces.messages || whole.status != pieces.status) std::abort();

  ViewerFrames frames;
  for (const auto& m : whole.messages) {
    std::string note;
    const ViewerFrames::Result r = frames.Handle(m, note);
    if ((r == ViewerFrames::Result::Refused || r == ViewerFrames::Result::Skipped) && note.empty()) std::abort();
    if (frames.Pixels().size() != static_cast<size_t>(frames.Width()) * frames.Height() * 3) std::abort();
    if (frames.Width() > MirrorFrame::kMaxSide || frames.Height() > MirrorFrame::kMaxSide) std::abort();
  }
  return 0;
}
