#pragma once
// Gzip (RFC 1952) decompression of bytes to text. Main thread only (the inflation itself runs on a worker
// thread and the task completes on the main thread).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ScriptValue.h"
#include "platform/engine/Task.h"

class GZip {
 public:
  // The largest decompressed size accepted (256 MiB); a bigger result fails the task, so a small
  // hostile input cannot exhaust memory.
  static constexpr size_t kMaxDecompressedBytes = size_t{256} << 20;

  // Inflates `bytes` (one or more gzip members) on a worker thread; the task completes with the output
  // decoded as UTF-8 (malformed bytes as U+FFFD), or fails with std::runtime_error for data that is
  // not gzip, a corrupt or truncated stream, or output above the cap. Nothing is logged.
  static Platform::Task<std::string> DecompressBytesAsync(Platform::ScriptBytes bytes);

  // The inflation itself. Thread-safe. Throws std::runtime_error as above.
  static std::vector<uint8_t> Inflate(const uint8_t* data, size_t size, size_t maxOutput = kMaxDecompressedBytes);
};
