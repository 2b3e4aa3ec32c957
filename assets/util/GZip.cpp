/*
 * Turns gzip bytes into text on a detached thread. DecompressBytesAsync hands the input to Inflate
 * there and passes the sanitized text or the caught exception to a task completion source. Inflate
 * itself is synchronous and keeps its state in locals, growing one output buffer while it walks
 * the gzip members.
 */
#include "assets/util/GZip.h"

#include <zlib.h>

#include <stdexcept>
#include <thread>

#include "platform/engine/TextCodec.h"

std::vector<uint8_t> GZip::Inflate(const uint8_t* data, size_t size, size_t maxOutput) {
  if (size < 2 || data[0] != 0x1f || data[1] != 0x8b) throw std::runtime_error("The data is not in gzip format");
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("zlib: cannot start inflating");
  std::vector<uint8_t> out;
  // The buffer may grow one byte past the limit so that an overrun shows: with maxOutput 99999,
  // the 100000th byte makes produced exceed it.
  out.resize(std::min<size_t>(std::max<size_t>(size * 4, 4096), maxOutput + 1));
  size_t produced = 0;
  size_t consumed = 0;
  int rc = Z_OK;
  auto fail = [&](const std::string& why) {
    // z_stream has no destructor, so zlib's state must be released before the throw.
    inflateEnd(&z);
    throw std::runtime_error(why);
  };
  for (;;) {
    z.next_in = const_cast<Bytef*>(data + consumed);
    z.avail_in = static_cast<uInt>(std::min<size_t>(size - consumed, UINT32_MAX));
    if (produced == out.size()) {
      if (out.size() > maxOutput) fail("The decompressed data is larger than " + std::to_string(maxOutput) + " bytes");
      out.resize(std::min(out.size() * 2, maxOutput + 1));
    }
    z.next_out = out.data() + produced;
    z.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - produced, UINT32_MAX));
    size_t inBefore = z.avail_in, outBefore = z.avail_out;
    rc = inflate(&z, Z_NO_FLUSH);
    consumed += inBefore - z.avail_in;
    produced += outBefore - z.avail_out;
    if (produced > maxOutput) fail("The decompressed data is larger than " + std::to_string(maxOutput) + " bytes");
    if (rc == Z_STREAM_END) {
      if (consumed == size) break;
      // Another member follows (concatenated gzip files decompress as one).
      if (size - consumed < 2 || data[consumed] != 0x1f || data[consumed + 1] != 0x8b) {
        fail("Unexpected data after the end of the gzip stream");
      }
      // The output position is kept, so the next member's bytes land behind the last one's.
      inflateReset(&z);
      continue;
    }
    // Room left but no input means no progress is possible. A full buffer can give the same code,
    // and the next round enlarges it.
    if (rc == Z_BUF_ERROR && consumed == size && z.avail_out != 0) fail("The gzip stream is truncated");
    if (rc != Z_OK && rc != Z_BUF_ERROR) fail(std::string("The gzip stream is corrupt: ") + (z.msg ? z.msg : "zlib error"));
  }
  inflateEnd(&z);
  out.resize(produced);
  return out;
}

Platform::Task<std::string> GZip::DecompressBytesAsync(Platform::ScriptBytes bytes) {
  Platform::TaskCompletionSource<std::string> source;
  // The lambda holds its own source and bytes because the thread can outlive this call. An
  // exception leaving it would end the process, hence the catch-all.
  std::thread([source, bytes]() mutable {
    try {
      std::vector<uint8_t> out = Inflate(bytes.Bytes(), bytes.Size());
      source.TrySetResult(Platform::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(out.data()), out.size())));
    } catch (...) {
      source.TrySetException(std::current_exception());
    }
  }).detach();
  return source.GetTask();
}
