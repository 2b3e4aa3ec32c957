#pragma once
// The screen mirror's wire format, sender to viewer over one TCP connection, frames back to back:
//
//   offset 0  int32 L = 4 + payload size (the bytes after this field), little-endian
//          4  int32 message id, little-endian
//          8  payload, L - 4 bytes
//
//   id 1 screen size: uint16 width, uint16 height (little-endian) of the frames that follow
//   id 2 screenshot:  one gzip member inflating to width * height * 3 bytes: 8-bit R, G, B, rows from
//                     the bottom of the screen upwards, each left to right, no padding
//   other ids are ignored by viewers.
//
// Thread-safe: pure functions; a reader or a codec object belongs to one thread at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <zlib.h>

namespace QX::Game::Tool {

struct MirrorFrame {
  static constexpr int32_t kScreenSize = 1;
  static constexpr int32_t kScreenShot = 2;
  static constexpr size_t kLengthSize = 4;
  static constexpr size_t kHeaderSize = 8;  // length and id
  // Largest L a viewer accepts by default: a 4096 x 4096 frame that did not compress at all.
  static constexpr int32_t kMaxLength = 4 + 4096 * 4096 * 3 + (4096 * 4096 * 3) / 1000 + 1024;
  // Largest frame side a viewer makes a texture for.
  static constexpr int kMaxSide = 4096;

  // One frame: L, id, payload.
  static std::vector<uint8_t> Build(int32_t id, std::span<const uint8_t> payload);
  // The payload of message 1 (width first).
  static std::vector<uint8_t> ScreenSizePayload(uint16_t width, uint16_t height);
  // Reads message 1's payload; false when it is shorter than 4 bytes.
  static bool ParseScreenSize(std::span<const uint8_t> payload, int& width, int& height);
  // Whether a viewer makes a texture of this size: both sides 1..kMaxSide.
  static bool AcceptableSize(int width, int height);
};

// Splits the byte stream into messages (id and payload, without the length field), in order.
class MirrorFrameReader {
 public:
  enum class Status { Ok, BadLength };
  using Handler = std::function<void(std::vector<uint8_t>&& message)>;

  explicit MirrorFrameReader(int32_t maxLength = MirrorFrame::kMaxLength) : m_maxLength(maxLength) {}

  // Appends bytes and hands every complete message to `onMessage`. A length below 4 (no room for
  // the id) or above the reader's limit returns BadLength: the stream cannot be framed any further,
  // and every later call returns BadLength too. A partial frame waits for its rest.
  Status Feed(const uint8_t* data, size_t size, const Handler& onMessage);
  // Bytes held for a frame not yet complete.
  size_t Pending() const { return m_buffer.size() - m_read; }
  int32_t BadLengthSeen() const { return m_badLength; }

 private:
  std::vector<uint8_t> m_buffer;
  size_t m_read = 0;
  int32_t m_maxLength;
  bool m_failed = false;
  int32_t m_badLength = 0;
};

// gzip (RFC 1952) at zlib's fastest level, one member per call; the deflate state is kept between
// frames.
class MirrorGzipEncoder {
 public:
  MirrorGzipEncoder();
  ~MirrorGzipEncoder();
  MirrorGzipEncoder(const MirrorGzipEncoder&) = delete;
  MirrorGzipEncoder& operator=(const MirrorGzipEncoder&) = delete;

  // Replaces `out` with one gzip member holding `in`. Throws std::runtime_error on a zlib failure.
  void Compress(std::span<const uint8_t> in, std::vector<uint8_t>& out);

 private:
  z_stream m_z{};
};

// Inflates the first gzip member of a frame into a buffer of fixed size.
class MirrorGzipDecoder {
 public:
  MirrorGzipDecoder();
  ~MirrorGzipDecoder();
  MirrorGzipDecoder(const MirrorGzipDecoder&) = delete;
  MirrorGzipDecoder& operator=(const MirrorGzipDecoder&) = delete;

  // Inflates into out[0, capacity) until it is full or the member ends (bytes beyond the member are
  // ignored). Returns the bytes written, or -1 when the data is not gzip, is damaged or ends before
  // the member does (`error` says why).
  int64_t Inflate(std::span<const uint8_t> in, uint8_t* out, size_t capacity, std::string& error);

 private:
  z_stream m_z{};
};

}  // namespace QX::Game::Tool
