// Byte buffer benchmarks: fixed-width and varint writes and reads, and the stream scrambling against
// memcpy of the same bytes. The Encrypt/Decrypt cases report "x_memcpy": their speed as a fraction of
// memcpy's, measured in the same run over the same 64 KiB in cache, with the anchor's buffers placed as
// the kernels' buffer is (see MemcpySeconds).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "network/common/CBuffer.h"
#include "network/common/RollingXorCipher.h"

using GameApp::Engine::Common::CBuffer;
using GameApp::Engine::Common::RollingXorCipher;

namespace {

constexpr int kValues = 4096;

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

void BM_WriteInt32(benchmark::State& state) {
  CBuffer buffer(kValues * 4, kValues * 4);
  for (auto _ : state) {
    buffer.CleanUp();
    for (int32_t i = 0; i < kValues; ++i) buffer.Write(i);
    benchmark::DoNotOptimize(buffer.RawData());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteInt32);

void BM_WriteDouble(benchmark::State& state) {
  CBuffer buffer(kValues * 8, kValues * 8);
  for (auto _ : state) {
    buffer.CleanUp();
    for (int32_t i = 0; i < kValues; ++i) buffer.Write(i * 0.5);
    benchmark::DoNotOptimize(buffer.RawData());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteDouble);

void BM_ReadInt32(benchmark::State& state) {
  CBuffer buffer(kValues * 4, kValues * 4);
  for (int32_t i = 0; i < kValues; ++i) buffer.Write(i);
  for (auto _ : state) {
    int32_t start = 0, v = 0;
    int64_t sum = 0;
    while (buffer.TryGet(v, start)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ReadInt32);

// Values spread over all varint lengths (1 to 5 bytes).
std::vector<uint32_t> VarintValues() {
  std::mt19937 rng(7);
  std::vector<uint32_t> values(kValues);
  for (auto& v : values) v = rng() >> (rng() % 32);
  return values;
}

void BM_WriteRawUInt32(benchmark::State& state) {
  auto values = VarintValues();
  CBuffer buffer(kValues * 5, kValues * 5);
  for (auto _ : state) {
    buffer.CleanUp();
    for (uint32_t v : values) buffer.WriteRawUInt32(v);
    benchmark::DoNotOptimize(buffer.RawData());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteRawUInt32);

void BM_ReadRawUInt32(benchmark::State& state) {
  auto values = VarintValues();
  CBuffer buffer(kValues * 5, kValues * 5);
  for (uint32_t v : values) buffer.WriteRawUInt32(v);
  for (auto _ : state) {
    int32_t start = 0;
    uint32_t v = 0;
    uint64_t sum = 0;
    while (buffer.ReadRawUInt32(v, start)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ReadRawUInt32);

void BM_WriteRawInt64(benchmark::State& state) {
  std::mt19937_64 rng(9);
  std::vector<int64_t> values(kValues);
  for (auto& v : values) v = static_cast<int64_t>(rng()) >> (rng() % 64);
  CBuffer buffer(kValues * 10, kValues * 10);
  for (auto _ : state) {
    buffer.CleanUp();
    for (int64_t v : values) buffer.WriteRawInt64(v);
    benchmark::DoNotOptimize(buffer.RawData());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteRawInt64);

// ---- Scrambling against memcpy --------------------------------------------------------------------

constexpr size_t kCipherBytes = 64 * 1024;

// 64-byte-aligned bytes in an array of their own (the kernels work in place on such a buffer).
struct AlignedBytes {
  explicit AlignedBytes(size_t n, size_t offset = 0)
      : block(static_cast<uint8_t*>(std::aligned_alloc(4096, n + offset + 4096))), data(block + offset) {}
  ~AlignedBytes() { std::free(block); }
  AlignedBytes(const AlignedBytes&) = delete;
  AlignedBytes& operator=(const AlignedBytes&) = delete;
  uint8_t* block;
  uint8_t* data;
};

// Seconds per memcpy of kCipherBytes in cache from `src` to `dst`, best of 20 rounds.
double BestMemcpySeconds(const uint8_t* src, uint8_t* dst) {
  double best = 1e9;
  for (int round = 0; round < 20; ++round) {
    constexpr int kReps = 200;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kReps; ++i) {
      std::memcpy(dst, src, kCipherBytes);
      benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / kReps);
  }
  return best;
}

// The anchor: memcpy of kCipherBytes between buffers placed as the kernels' buffer is (64-byte aligned),
// the destination 2 KiB past a page boundary so that no load aliases a recent store modulo 4 KiB (a
// copy between two vectors 16 bytes apart modulo 4 KiB runs at a twentieth of this speed). Measured once
// per process, and checked against a plain copy between two page-aligned buffers: the two agree within
// a few percent, or the anchor is reported as suspect.
double MemcpySeconds() {
  static const double seconds = [] {
    auto random = RandomBytes(kCipherBytes, 1);
    AlignedBytes src(kCipherBytes), dst(kCipherBytes, 2048), plainDst(kCipherBytes);
    std::memcpy(src.data, random.data(), kCipherBytes);
    const double anchor = BestMemcpySeconds(src.data, dst.data);
    const double plain = BestMemcpySeconds(src.data, plainDst.data);
    const double ratio = plain / anchor;
    std::fprintf(stderr, "memcpy anchor: %.2f GB/s; plain aligned memcpy: %.2f GB/s (%.2fx the anchor)%s\n",
                 kCipherBytes / anchor / 1e9, kCipherBytes / plain / 1e9, anchor / plain,
                 ratio < 0.8 || ratio > 1.25 ? " -- anchor suspect" : "");
    return anchor;
  }();
  return seconds;
}

void BM_Memcpy64K(benchmark::State& state) {
  auto random = RandomBytes(kCipherBytes, 1);
  AlignedBytes src(kCipherBytes), dst(kCipherBytes, 2048);
  std::memcpy(src.data, random.data(), kCipherBytes);
  for (auto _ : state) {
    std::memcpy(dst.data, src.data, kCipherBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCipherBytes);
}
BENCHMARK(BM_Memcpy64K);

template <bool kEncrypt>
void CipherBench(benchmark::State& state, RollingXorCipher::Kernel kernel) {
  if (!RollingXorCipher::IsSupported(kernel)) {
    state.SkipWithError("kernel not supported on this CPU");
    return;
  }
  auto random = RandomBytes(kCipherBytes, 2);
  AlignedBytes bytes(kCipherBytes);
  std::memcpy(bytes.data, random.data(), kCipherBytes);
  uint8_t key = 0x5A;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if constexpr (kEncrypt)
      RollingXorCipher::Encrypt(kernel, bytes.data, kCipherBytes, key);
    else
      RollingXorCipher::Decrypt(kernel, bytes.data, kCipherBytes, key);
    benchmark::ClobberMemory();
  }
  auto t1 = std::chrono::steady_clock::now();
  double per = std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * kCipherBytes);
  state.counters["x_memcpy"] = MemcpySeconds() / per;
}

void BM_Encrypt64K(benchmark::State& state) {
  CipherBench<true>(state, static_cast<RollingXorCipher::Kernel>(state.range(0)));
  state.SetLabel(RollingXorCipher::KernelName(static_cast<RollingXorCipher::Kernel>(state.range(0))));
}
void BM_Decrypt64K(benchmark::State& state) {
  CipherBench<false>(state, static_cast<RollingXorCipher::Kernel>(state.range(0)));
  state.SetLabel(RollingXorCipher::KernelName(static_cast<RollingXorCipher::Kernel>(state.range(0))));
}
BENCHMARK(BM_Encrypt64K)->DenseRange(0, 3)->ArgName("kernel");
BENCHMARK(BM_Decrypt64K)->DenseRange(0, 3)->ArgName("kernel");

// The buffer's own entry points (fastest kernel), as the network thread calls them.
void BM_CBufferEncryptDecrypt64K(benchmark::State& state) {
  auto bytes = RandomBytes(kCipherBytes, 3);
  CBuffer buffer(static_cast<int32_t>(kCipherBytes), static_cast<int32_t>(kCipherBytes));
  buffer.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  uint8_t wkey = 7, rkey = 7;
  for (auto _ : state) {
    buffer.Encrypt(wkey);
    buffer.Decrypt(buffer.DataLength(), rkey);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kCipherBytes * 2);
}
BENCHMARK(BM_CBufferEncryptDecrypt64K);

}  // namespace
