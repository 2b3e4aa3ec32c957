// The mirror's wire format: frame bytes, reassembly over any split of the stream, length limits, and
// the gzip member of a screenshot.
#include "devtools/MirrorFrame.h"

#include <gtest/gtest.h>

#include <random>

namespace QX::Game::Tool {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pattern(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  // Runs of repeated bytes, as screens have, with some noise.
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i / 97) * 13 + (rng() % 4 == 0 ? rng() : 0));
  return b;
}

TEST(MirrorFrameTest, BuildsLengthIdPayload) {
  EXPECT_EQ(MirrorFrame::Build(MirrorFrame::kScreenSize, MirrorFrame::ScreenSizePayload(360, 780)),
            (Bytes{0x08, 0, 0, 0, 0x01, 0, 0, 0, 0x68, 0x01, 0x0C, 0x03}));
  EXPECT_EQ(MirrorFrame::Build(2, {}), (Bytes{4, 0, 0, 0, 2, 0, 0, 0}));
  int w = 0, h = 0;
  ASSERT_TRUE(MirrorFrame::ParseScreenSize(Bytes{0x68, 0x01, 0x0C, 0x03}, w, h));
  EXPECT_EQ(w, 360);
  EXPECT_EQ(h, 780);
  EXPECT_FALSE(MirrorFrame::ParseScreenSize(Bytes{1, 2, 3}, w, h));
  EXPECT_TRUE(MirrorFrame::AcceptableSize(360, 780));
  EXPECT_FALSE(MirrorFrame::AcceptableSize(0, 780));
  EXPECT_FALSE(MirrorFrame::AcceptableSize(65535, 65535));
}

TEST(MirrorFrameTest, ReassemblesFramesOverAnySplit) {
  const std::vector<Bytes> messages = {MirrorFrame::ScreenSizePayload(360, 780), Pattern(70000, 1), {}, Pattern(3, 2)};
  Bytes stream;
  std::vector<Bytes> expected;
  for (size_t i = 0; i < messages.size(); ++i) {
    const int32_t id = i == 0 ? 1 : static_cast<int32_t>(i + 1);
    Bytes frame = MirrorFrame::Build(id, messages[i]);
    stream.insert(stream.end(), frame.begin(), frame.end());
    expected.emplace_back(frame.begin() + 4, frame.end());
  }
  struct Split {
    const char* name;
    std::vector<size_t> cuts;  // chunk sizes, repeated; 0: all at once
  } splits[] = {{"all at once", {0}}, {"byte by byte", {1}}, {"two bytes into a length", {14}},
                {"65500-byte reads", {65500}}, {"odd", {5, 1, 3, 1000, 7}}};
  for (const Split& split : splits) {
    SCOPED_TRACE(split.name);
    MirrorFrameReader reader;
    std::vector<Bytes> got;
    size_t pos = 0, k = 0;
    while (pos < stream.size()) {
      size_t n = split.cuts[k++ % split.cuts.size()];
      if (n == 0 || pos + n > stream.size()) n = stream.size() - pos;
      ASSERT_EQ(reader.Feed(stream.data() + pos, n, [&](Bytes&& m) { got.push_back(std::move(m)); }),
                MirrorFrameReader::Status::Ok);
      pos += n;
      if (split.cuts[0] == 14 && pos == 14) {
        EXPECT_EQ(got.size(), 1u);  // waits for the rest of a length
      }
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(reader.Pending(), 0u);
  }
}

TEST(MirrorFrameTest, LengthBelowHeaderOrAboveLimitStopsTheStream) {
  for (int32_t bad : {3, 0, -1, 1001}) {
    SCOPED_TRACE(bad);
    MirrorFrameReader reader(1000);
    Bytes stream = MirrorFrame::Build(2, Bytes{9});
    const uint32_t u = static_cast<uint32_t>(bad);
    Bytes badLength = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                       static_cast<uint8_t>(u >> 24), 2, 0, 0, 0};
    stream.insert(stream.end(), badLength.begin(), badLength.end());
    int got = 0;
    EXPECT_EQ(reader.Feed(stream.data(), stream.size(), [&](Bytes&&) { ++got; }),
              MirrorFrameReader::Status::BadLength);
    EXPECT_EQ(got, 1);  // the frame before it still arrived
    EXPECT_EQ(reader.BadLengthSeen(), bad);
    Bytes good = MirrorFrame::Build(2, Bytes{1});
    EXPECT_EQ(reader.Feed(good.data(), good.size(), [&](Bytes&&) { ++got; }), MirrorFrameReader::Status::BadLength);
    EXPECT_EQ(got, 1);
  }
  MirrorFrameReader reader(1000);
  Bytes atLimit = MirrorFrame::Build(7, Bytes(996, 1));
  int got = 0;
  EXPECT_EQ(reader.Feed(atLimit.data(), atLimit.size(), [&](Bytes&&) { ++got; }), MirrorFrameReader::Status::Ok);
  EXPECT_EQ(got, 1);
}

TEST(MirrorFrameTest, GzipMemberRoundTripsAndInflatesIntoAFixedBuffer) {
  const Bytes pixels = Pattern(360 * 780 * 3, 3);
  MirrorGzipEncoder encoder;
  Bytes gz;
  encoder.Compress(pixels, gz);
  ASSERT_GE(gz.size(), 18u);
  EXPECT_EQ(gz[0], 0x1f);
  EXPECT_EQ(gz[1], 0x8b);
  EXPECT_LT(gz.size(), pixels.size());
  MirrorGzipDecoder decoder;
  std::string error;
  Bytes out(pixels.size(), 0xEE);
  ASSERT_EQ(decoder.Inflate(gz, out.data(), out.size(), error), static_cast<int64_t>(pixels.size())) << error;
  EXPECT_EQ(out, pixels);

  // The encoder's state is reused: a second frame is a whole member of its own.
  const Bytes shorter(10, 7);
  Bytes gz2;
  encoder.Compress(shorter, gz2);
  Bytes tail = gz2;
  tail.insert(tail.end(), {1, 2, 3});  // bytes beyond the member are ignored
  ASSERT_EQ(decoder.Inflate(tail, out.data(), out.size(), error), 10);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 10), shorter);
  EXPECT_EQ(Bytes(out.begin() + 10, out.end()), Bytes(pixels.begin() + 10, pixels.end()));  // rest as it was

  // A member longer than the buffer fills it.
  Bytes small(100);
  EXPECT_EQ(decoder.Inflate(gz, small.data(), small.size(), error), 100);
  EXPECT_EQ(small, Bytes(pixels.begin(), pixels.begin() + 100));

  struct Bad {
    const char* name;
    Bytes data;
  } bad[] = {{"truncated", Bytes(gz.begin(), gz.begin() + static_cast<std::ptrdiff_t>(gz.size() / 2))},
             {"not gzip", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
             {"empty", {}},
             {"damaged", [&] {
                Bytes d = gz2;
                d[12] ^= 0xFF;
                d[13] ^= 0xFF;
                return d;
              }()}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    error.clear();
    EXPECT_EQ(decoder.Inflate(b.data, out.data(), out.size(), error), -1);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace QX::Game::Tool
