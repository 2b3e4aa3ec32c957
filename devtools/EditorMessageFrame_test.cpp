#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/EditorMessageFrame.h"

namespace ProtoEditor::Client {
namespace {

struct Recorded {
  std::vector<std::string> events;
  EditorFrameReader Reader() {
    return EditorFrameReader({
        [this] { events.push_back("ping"); },
        [this](int32_t op) { events.push_back("empty " + std::to_string(op)); },
        [this](int32_t op, std::string json) { events.push_back(std::to_string(op) + " " + json); },
    });
  }
};

std::vector<uint8_t> Bytes(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }

TEST(EditorMessageFrame, EncodesHelloAndMessageLittleEndian) {
  EXPECT_EQ(EditorMessageFrame::Hello("{}"), Bytes({'k', 2, 0, 0, 0, '{', '}'}));
  EXPECT_EQ(EditorMessageFrame::Message('n', 0x01020304, "[]"), Bytes({'n', 2, 0, 0, 0, 4, 3, 2, 1, '[', ']'}));
}

TEST(EditorFrameReader, DecodesFramesSplitAtEveryByte) {
  std::vector<uint8_t> stream =
      Bytes({'d', 3,    0,    0,    0,    7,    0,    0,    0,    '{', '}', ' ',  // d, opcode 7
             'p',                                                                 // ping
             'z', 'Q',                                                            // unknown types
             'd', 0,    0,    0,    0,    9,    0,    0,    0,                    // empty, opcode 9
             'd', 0xff, 0xff, 0xff, 0xff, 5,    0,    0,    0,                    // N = -1
             'd', 1,    0,    0,    0,    0xfe, 0xff, 0xff, 0xff, 'x'});          // opcode -2
  const std::vector<std::string> expected = {"7 {} ", "ping", "empty 9", "empty 5", "-2 x"};
  for (size_t piece : {size_t(1), size_t(2), size_t(5), stream.size()}) {
    Recorded r;
    EditorFrameReader reader = r.Reader();
    for (size_t i = 0; i < stream.size(); i += piece)
      ASSERT_TRUE(reader.Feed(stream.data() + i, std::min(piece, stream.size() - i)));
    EXPECT_EQ(r.events, expected) << "piece " << piece;
  }
}

TEST(EditorFrameReader, RefusesLengthAboveLimit) {
  Recorded r;
  EditorFrameReader reader = r.Reader();
  int32_t n = EditorMessageFrame::MAX_JSON_BYTES + 1;
  std::vector<uint8_t> frame = {'d',
                                static_cast<uint8_t>(n),
                                static_cast<uint8_t>(n >> 8),
                                static_cast<uint8_t>(n >> 16),
                                static_cast<uint8_t>(n >> 24),
                                1,
                                0,
                                0,
                                0,
                                'p'};
  EXPECT_FALSE(reader.Feed(frame.data(), frame.size()));
  EXPECT_TRUE(reader.Broken());
  EXPECT_TRUE(r.events.empty());
}

// A header claiming the largest body makes the reader hold only what has arrived.
TEST(EditorFrameReader, GrowsWithTheDataNotWithTheClaimedLength) {
  Recorded r;
  EditorFrameReader reader = r.Reader();
  const int32_t n = EditorMessageFrame::MAX_JSON_BYTES;
  std::vector<uint8_t> frame = {'d', static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                                static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24), 1, 0, 0, 0};
  frame.insert(frame.end(), 100, '{');
  ASSERT_TRUE(reader.Feed(frame.data(), frame.size()));
  EXPECT_LT(reader.HeldBytes(), 4096u);
  EXPECT_TRUE(r.events.empty());
}

}  // namespace
}  // namespace ProtoEditor::Client
