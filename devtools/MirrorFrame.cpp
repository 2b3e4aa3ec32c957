#include "devtools/MirrorFrame.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace QX::Game::Tool {
namespace {

void PutInt32(uint8_t* p, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<uint8_t>(u), p[1] = static_cast<uint8_t>(u >> 8);
  p[2] = static_cast<uint8_t>(u >> 16), p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t GetInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

constexpr int kGzipWindowBits = 15 + 16;  // zlib's gzip wrapper

}  // namespace

std::vector<uint8_t> MirrorFrame::Build(int32_t id, std::span<const uint8_t> payload) {
  if (payload.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()) - 4)
    throw std::length_error("mirror frame payload too large");
  std::vector<uint8_t> frame(kHeaderSize + payload.size());
  PutInt32(frame.data(), static_cast<int32_t>(payload.size() + 4));
  PutInt32(frame.data() + 4, id);
  if (!payload.empty()) std::memcpy(frame.data() + kHeaderSize, payload.data(), payload.size());
  return frame;
}

std::vector<uint8_t> MirrorFrame::ScreenSizePayload(uint16_t width, uint16_t height) {
  return {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(height),
          static_cast<uint8_t>(height >> 8)};
}

bool MirrorFrame::ParseScreenSize(std::span<const uint8_t> payload, int& width, int& height) {
  if (payload.size() < 4) return false;
  width = payload[0] | payload[1] << 8;
  height = payload[2] | payload[3] << 8;
  return true;
}

bool MirrorFrame::AcceptableSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

MirrorFrameReader::Status MirrorFrameReader::Feed(const uint8_t* data, size_t size, const Handler& onMessage) {
  if (m_failed) return Status::BadLength;
  // Keep only the unread bytes before appending, so the buffer holds at most one partial frame.
  if (m_read > 0 && (m_read == m_buffer.size() || m_read >= m_buffer.size() / 2)) {
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_read));
    m_read = 0;
  }
  if (size > 0) m_buffer.insert(m_buffer.end(), data, data + size);
  while (m_buffer.size() - m_read >= MirrorFrame::kLengthSize) {
    const int32_t length = GetInt32(m_buffer.data() + m_read);
    if (length < 4 || length > m_maxLength) {
      m_failed = true;
      m_badLength = length;
      return Status::BadLength;
    }
    const size_t available = m_buffer.size() - m_read - MirrorFrame::kLengthSize;
    if (available < static_cast<size_t>(length)) break;
    const uint8_t* start = m_buffer.data() + m_read + MirrorFrame::kLengthSize;
    std::vector<uint8_t> message(start, start + length);
    m_read += MirrorFrame::kLengthSize + static_cast<size_t>(length);
    onMessage(std::move(message));
  }
  return Status::Ok;
}

MirrorGzipEncoder::MirrorGzipEncoder() {
  if (deflateInit2(&m_z, Z_BEST_SPEED, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("mirror: zlib deflate init failed");
}

MirrorGzipEncoder::~MirrorGzipEncoder() { deflateEnd(&m_z); }

void MirrorGzipEncoder::Compress(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
  if (deflateReset(&m_z) != Z_OK) throw std::runtime_error("mirror: zlib deflate reset failed");
  out.resize(deflateBound(&m_z, static_cast<uLong>(in.size())));
  m_z.next_in = const_cast<Bytef*>(in.data());
  m_z.avail_in = static_cast<uInt>(in.size());
  m_z.next_out = out.data();
  m_z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&m_z, Z_FINISH);
  if (rc != Z_STREAM_END) throw std::runtime_error("mirror: zlib deflate failed");
  out.resize(out.size() - m_z.avail_out);
}

MirrorGzipDecoder::MirrorGzipDecoder() {
  if (inflateInit2(&m_z, kGzipWindowBits) != Z_OK) throw std::runtime_error("mirror: zlib inflate init failed");
}

MirrorGzipDecoder::~MirrorGzipDecoder() { inflateEnd(&m_z); }

int64_t MirrorGzipDecoder::Inflate(std::span<const uint8_t> in, uint8_t* out, size_t capacity, std::string& error) {
  if (inflateReset(&m_z) != Z_OK) {
    error = "zlib inflate reset failed";
    return -1;
  }
  m_z.next_in = const_cast<Bytef*>(in.data());
  m_z.avail_in = static_cast<uInt>(in.size());
  m_z.next_out = out;
  m_z.avail_out = static_cast<uInt>(capacity);
  while (true) {
    const int rc = inflate(&m_z, Z_NO_FLUSH);
    const size_t written = capacity - m_z.avail_out;
    if (rc == Z_STREAM_END || (m_z.avail_out == 0 && capacity > 0)) return static_cast<int64_t>(written);
    if (rc == Z_OK) continue;
    if (rc == Z_BUF_ERROR) {
      error = m_z.avail_in == 0 ? "the gzip data ends before its member does" : "zlib made no progress";
    } else {
      error = m_z.msg ? m_z.msg : "damaged gzip data";
    }
    return -1;
  }
}

}  // namespace QX::Game::Tool
