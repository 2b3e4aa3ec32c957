#include "network/common/RollingXorCipher.h"

#if defined(__x86_64__) || defined(__i386__)
#define GH_CIPHER_X86 1
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 headers build some results from _mm512_undefined_*(), which its own uninitialized
// checks then flag once inlined here.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace GameApp::Engine::Common {

void RollingXorCipher::EncryptReference(uint8_t* data, size_t size, uint8_t& cipher) {
  uint8_t k = cipher;
  for (size_t i = 0; i < size; ++i) {
    uint8_t p = data[i];
    data[i] = static_cast<uint8_t>(p ^ k);
    k = static_cast<uint8_t>(k + p);
  }
  cipher = k;
}

void RollingXorCipher::DecryptReference(uint8_t* data, size_t size, uint8_t& cipher) {
  uint8_t k = cipher;
  for (size_t i = 0; i < size; ++i) {
    uint8_t p = static_cast<uint8_t>(data[i] ^ k);
    data[i] = p;
    k = static_cast<uint8_t>(k + p);
  }
  cipher = k;
}

#ifdef GH_CIPHER_X86
namespace {

// Decrypt's key at byte i (i >= 8 into the call) is a function of the 8 scrambled bytes before it:
// starting from any key at byte i - 8, eight steps k = k + (c ^ k) fix bit b of the key at step b + 1
// (bit b of the sum is c_b ^ carry_b, and the carry into bit b depends only on lower bits). Starting
// from key 0, the first step gives c[i - 8] itself. The first 8 bytes of a call depend on the incoming
// key and run through the reference loop, after the vector part (which writes only from byte 8 on).
//
// The vector part works in place: block b reads the scrambled bytes [b - 8, b + width), so the plain
// bytes of block b - width are stored only after block b has been loaded.

// ---- SSE2: 16 bytes per step --------------------------------------------------------------------

inline __m128i Sse2PrefixSum(__m128i x) {
  x = _mm_add_epi8(x, _mm_slli_si128(x, 1));
  x = _mm_add_epi8(x, _mm_slli_si128(x, 2));
  x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
  return _mm_add_epi8(x, _mm_slli_si128(x, 8));
}

inline __m128i Sse2BroadcastLast(__m128i x) {
  x = _mm_unpackhi_epi8(x, x);
  x = _mm_shufflehi_epi16(x, 0xFF);
  return _mm_shuffle_epi32(x, 0xFF);
}

void EncryptSse2(uint8_t* data, size_t size, uint8_t& cipher) {
  size_t blocks = size / 16;
  __m128i carry = _mm_set1_epi8(static_cast<char>(cipher));
  for (size_t b = 0; b < blocks; ++b) {
    uint8_t* at = data + 16 * b;
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i incl = Sse2PrefixSum(p);
    // key at byte j = start key + sum of the plain bytes before j
    __m128i key = _mm_add_epi8(carry, _mm_sub_epi8(incl, p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_xor_si128(p, key));
    carry = _mm_add_epi8(carry, Sse2BroadcastLast(incl));
  }
  uint8_t k = static_cast<uint8_t>(_mm_cvtsi128_si32(carry));
  RollingXorCipher::EncryptReference(data + 16 * blocks, size - 16 * blocks, k);
  cipher = k;
}

inline __m128i Sse2KeyAt(const uint8_t* at) {
  __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 8));
  for (int j = 7; j >= 1; --j) {
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - j));
    k = _mm_add_epi8(k, _mm_xor_si128(c, k));
  }
  return k;
}

void DecryptSse2(uint8_t* data, size_t size, uint8_t& cipher) {
  constexpr size_t kWidth = 16;
  if (size < 8 + kWidth) return RollingXorCipher::DecryptReference(data, size, cipher);
  size_t blocks = (size - 8) / kWidth;
  uint8_t* at = data + 8;
  __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i key = Sse2KeyAt(at);
  __m128i plain = _mm_xor_si128(c, key);
  for (size_t b = 1; b < blocks; ++b) {
    uint8_t* next = at + kWidth;
    __m128i nc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
    __m128i nkey = Sse2KeyAt(next);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), plain);
    key = nkey;
    plain = _mm_xor_si128(nc, nkey);
    at = next;
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), plain);
  uint8_t next_key = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(_mm_add_epi8(key, plain), 15)));
  uint8_t head_key = cipher;
  RollingXorCipher::DecryptReference(data, 8, head_key);
  size_t done = 8 + kWidth * blocks;
  RollingXorCipher::DecryptReference(data + done, size - done, next_key);
  cipher = next_key;
}

// ---- AVX2: 32 bytes per step --------------------------------------------------------------------

__attribute__((target("avx2"))) void EncryptAvx2(uint8_t* data, size_t size, uint8_t& cipher) {
  size_t blocks = size / 32;
  __m256i carry = _mm256_set1_epi8(static_cast<char>(cipher));
  // Byte 7 of each 8-byte group into the next group's bytes (zero elsewhere), within each 128-bit lane.
  const __m256i kSpreadLow = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 7, 7, 7, 7, 7, 7, 7, 7,  //
                                              -1, -1, -1, -1, -1, -1, -1, -1, 7, 7, 7, 7, 7, 7, 7, 7);
  const __m256i kLast = _mm256_set1_epi8(15);
  for (size_t b = 0; b < blocks; ++b) {
    uint8_t* at = data + 32 * b;
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    // Prefix sum within each 8-byte group: shifts of whole 64-bit groups, added byte by byte.
    __m256i x = _mm256_add_epi8(p, _mm256_slli_epi64(p, 8));
    x = _mm256_add_epi8(x, _mm256_slli_epi64(x, 16));
    x = _mm256_add_epi8(x, _mm256_slli_epi64(x, 32));
    // ... then within each lane, then across the two lanes.
    x = _mm256_add_epi8(x, _mm256_shuffle_epi8(x, kSpreadLow));
    __m256i lane_total = _mm256_shuffle_epi8(x, kLast);
    __m256i incl = _mm256_add_epi8(x, _mm256_permute2x128_si256(lane_total, lane_total, 0x08));
    __m256i total = _mm256_add_epi8(lane_total, _mm256_permute2x128_si256(lane_total, lane_total, 0x01));
    __m256i key = _mm256_add_epi8(carry, _mm256_sub_epi8(incl, p));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_xor_si256(p, key));
    carry = _mm256_add_epi8(carry, total);
  }
  uint8_t k = static_cast<uint8_t>(_mm256_cvtsi256_si32(carry));
  RollingXorCipher::EncryptReference(data + 32 * blocks, size - 32 * blocks, k);
  cipher = k;
}

// As Avx512KeyAt: four of the windows come from alignr over `b`, the bytes 16 before each lane of c.
__attribute__((target("avx2"))) inline __m256i Avx2KeyAt(const uint8_t* at, __m256i c) {
  __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 8));
  __m256i b = _mm256_permute4x64_epi64(k, 0x90);  // qwords 0, 0, 1, 2
  for (int j = 7; j >= 5; --j) {
    __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - j));
    k = _mm256_add_epi8(k, _mm256_xor_si256(w, k));
  }
  k = _mm256_add_epi8(k, _mm256_xor_si256(_mm256_alignr_epi8(c, b, 12), k));
  k = _mm256_add_epi8(k, _mm256_xor_si256(_mm256_alignr_epi8(c, b, 13), k));
  k = _mm256_add_epi8(k, _mm256_xor_si256(_mm256_alignr_epi8(c, b, 14), k));
  return _mm256_add_epi8(k, _mm256_xor_si256(_mm256_alignr_epi8(c, b, 15), k));
}

__attribute__((target("avx2"))) void DecryptAvx2(uint8_t* data, size_t size, uint8_t& cipher) {
  constexpr size_t kWidth = 32;
  if (size < 8 + kWidth) return DecryptSse2(data, size, cipher);
  size_t blocks = (size - 8) / kWidth;
  uint8_t* at = data + 8;
  __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i key = Avx2KeyAt(at, c);
  __m256i plain = _mm256_xor_si256(c, key);
  for (size_t b = 1; b < blocks; ++b) {
    uint8_t* next = at + kWidth;
    __m256i nc = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next));
    __m256i nkey = Avx2KeyAt(next, nc);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), plain);
    key = nkey;
    plain = _mm256_xor_si256(nc, nkey);
    at = next;
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), plain);
  __m128i high = _mm256_extracti128_si256(_mm256_add_epi8(key, plain), 1);
  uint8_t next_key = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(high, 15)));
  uint8_t head_key = cipher;
  RollingXorCipher::DecryptReference(data, 8, head_key);
  size_t done = 8 + kWidth * blocks;
  RollingXorCipher::DecryptReference(data + done, size - done, next_key);
  cipher = next_key;
}

// ---- AVX-512 (BW): 64 bytes per step ----------------------------------------------------------------

#define GH_AVX512 __attribute__((target("avx512f,avx512bw")))

// Exclusive running sum (mod 256) of the bytes of one 64-byte vector, plus `carry`; `total` receives
// the sum of all 64 bytes, in every byte. The inclusive sum within each 8-byte group comes from three
// shift-and-add steps on whole 64-bit groups (bytes never carry into each other: the adds are
// byte-wise), then the groups and the 16-byte lanes are joined.
GH_AVX512 inline __m512i Avx512GroupPrefix(__m512i p) {
  __m512i x = _mm512_add_epi8(p, _mm512_slli_epi64(p, 8));
  x = _mm512_add_epi8(x, _mm512_slli_epi64(x, 16));
  return _mm512_add_epi8(x, _mm512_slli_epi64(x, 32));
}

GH_AVX512 inline __m512i Avx512ExclusiveSum(__m512i p, __m512i carry, __m512i* total) {
  const __m512i kSpreadLow =
      _mm512_broadcast_i32x4(_mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 7, 7, 7, 7, 7, 7, 7, 7));
  const __m512i kLast = _mm512_set1_epi8(15);
  const __m512i kZero = _mm512_setzero_si512();
  __m512i x = Avx512GroupPrefix(p);
  x = _mm512_add_epi8(x, _mm512_shuffle_epi8(x, kSpreadLow));  // inclusive within each 16-byte lane
  __m512i lane = _mm512_shuffle_epi8(x, kLast);                // each lane's total, in all its bytes
  // Inclusive sum over the four lanes: shifts by one lane, then by two (alignr with zero fills).
  __m512i s = _mm512_add_epi8(lane, _mm512_alignr_epi64(lane, kZero, 6));
  s = _mm512_add_epi8(s, _mm512_alignr_epi64(s, kZero, 4));
  *total = _mm512_shuffle_i64x2(s, s, 0xFF);
  __m512i before = _mm512_sub_epi8(s, lane);  // sum of the lanes before each lane
  return _mm512_add_epi8(_mm512_add_epi8(carry, before), _mm512_sub_epi8(x, p));
}

GH_AVX512 void EncryptAvx512Tail(uint8_t* data, size_t size, uint8_t& cipher) {
  size_t blocks = size / 64;
  __m512i carry = _mm512_set1_epi8(static_cast<char>(cipher));
  for (size_t b = 0; b < blocks; ++b) {
    uint8_t* at = data + 64 * b;
    __m512i p = _mm512_loadu_si512(at);
    __m512i total;
    __m512i key = Avx512ExclusiveSum(p, carry, &total);
    _mm512_storeu_si512(at, _mm512_xor_si512(p, key));
    carry = _mm512_add_epi8(carry, total);
  }
  uint8_t k = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(carry)));
  EncryptAvx2(data + 64 * blocks, size - 64 * blocks, k);
  cipher = k;
}

// 512 bytes per step: the prefix within each 8-byte group is done per vector, while the sums of the
// 64 groups are gathered into one vector, summed once for all eight, and spread back with byte
// permutes. That saves most of the per-vector lane work of Avx512ExclusiveSum.
#define GH_AVX512VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

GH_AVX512VBMI void EncryptAvx512Vbmi(uint8_t* data, size_t size, uint8_t& cipher) {
  constexpr size_t kBatch = 8 * 64;
  size_t batches = size / kBatch;
  // Gather: byte j takes byte 8 * (j % 8) + 7 (the last of group j % 8).
  alignas(64) uint8_t gather[64];
  for (int j = 0; j < 64; ++j) gather[j] = static_cast<uint8_t>(8 * (j % 8) + 7);
  const __m512i kGather = _mm512_load_si512(gather);
  // Spread for vector v: byte j takes byte 8 * v + j / 8.
  __m512i spread[8];
  for (int v = 0; v < 8; ++v) {
    alignas(64) uint8_t idx[64];
    for (int j = 0; j < 64; ++j) idx[j] = static_cast<uint8_t>(8 * v + j / 8);
    spread[v] = _mm512_load_si512(idx);
  }
  __m512i carry = _mm512_set1_epi8(static_cast<char>(cipher));
  for (size_t b = 0; b < batches; ++b) {
    uint8_t* at = data + kBatch * b;
    __m512i p[8], x[8];
    __m512i sums = _mm512_setzero_si512();
#pragma GCC unroll 8
    for (int v = 0; v < 8; ++v) {
      p[v] = _mm512_loadu_si512(at + 64 * v);
      x[v] = Avx512GroupPrefix(p[v]);
      sums = _mm512_mask_permutexvar_epi8(sums, 0xFFull << (8 * v), kGather, x[v]);
    }
    __m512i total;
    __m512i before = Avx512ExclusiveSum(sums, carry, &total);  // carry + the groups before each group
#pragma GCC unroll 8
    for (int v = 0; v < 8; ++v) {
      __m512i key = _mm512_add_epi8(_mm512_permutexvar_epi8(spread[v], before), _mm512_sub_epi8(x[v], p[v]));
      _mm512_storeu_si512(at + 64 * v, _mm512_xor_si512(p[v], key));
    }
    carry = _mm512_add_epi8(carry, total);
  }
  uint8_t k = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(carry)));
  EncryptAvx512Tail(data + kBatch * batches, size - kBatch * batches, k);
  cipher = k;
}

// Key vector for the 64 bytes at `at`. Misaligned 512-bit loads cross a cache line and cost two load
// slots, so half of the seven byte-shifted windows are built in registers instead: `b` holds the bytes
// 16 before each 16-byte lane of `c` (lane 0's first 8 bytes are unused), and alignr joins the two.
GH_AVX512 inline __m512i Avx512KeyAt(const uint8_t* at, __m512i c) {
  __m512i k = _mm512_loadu_si512(at - 8);
  __m512i b = _mm512_alignr_epi64(k, k, 7);
  k = _mm512_add_epi8(k, _mm512_xor_si512(_mm512_loadu_si512(at - 7), k));
  k = _mm512_add_epi8(k, _mm512_xor_si512(_mm512_loadu_si512(at - 6), k));
  k = _mm512_add_epi8(k, _mm512_xor_si512(_mm512_loadu_si512(at - 5), k));
  k = _mm512_add_epi8(k, _mm512_xor_si512(_mm512_alignr_epi8(c, b, 12), k));
  k = _mm512_add_epi8(k, _mm512_xor_si512(_mm512_alignr_epi8(c, b, 13), k));
  k = _mm512_add_epi8(k, _mm512_xor_si512(_mm512_alignr_epi8(c, b, 14), k));
  return _mm512_add_epi8(k, _mm512_xor_si512(_mm512_alignr_epi8(c, b, 15), k));
}

GH_AVX512 void DecryptAvx512(uint8_t* data, size_t size, uint8_t& cipher) {
  constexpr size_t kWidth = 64;
  if (size < 8 + kWidth) return DecryptAvx2(data, size, cipher);
  size_t blocks = (size - 8) / kWidth;
  uint8_t* at = data + 8;
  __m512i c = _mm512_loadu_si512(at);
  __m512i key = Avx512KeyAt(at, c);
  __m512i plain = _mm512_xor_si512(c, key);
  for (size_t b = 1; b < blocks; ++b) {
    uint8_t* next = at + kWidth;
    __m512i nc = _mm512_loadu_si512(next);
    __m512i nkey = Avx512KeyAt(next, nc);
    _mm512_storeu_si512(at, plain);
    key = nkey;
    plain = _mm512_xor_si512(nc, nkey);
    at = next;
  }
  _mm512_storeu_si512(at, plain);
  __m128i high = _mm512_extracti32x4_epi32(_mm512_add_epi8(key, plain), 3);
  uint8_t next_key = static_cast<uint8_t>(_mm_cvtsi128_si32(_mm_srli_si128(high, 15)));
  uint8_t head_key = cipher;
  RollingXorCipher::DecryptReference(data, 8, head_key);
  size_t done = 8 + kWidth * blocks;
  // The rest (under 64 bytes) keeps going with the vector kernels; their own first 8 bytes start
  // from next_key.
  DecryptAvx2(data + done, size - done, next_key);
  cipher = next_key;
}

bool CpuHasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

bool CpuHasAvx512() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0;
  }();
  return has;
}

bool CpuHasAvx512Vbmi() {
  static const bool has = [] {
    __builtin_cpu_init();
    return CpuHasAvx512() && __builtin_cpu_supports("avx512vbmi") != 0;
  }();
  return has;
}

}  // namespace
#endif  // GH_CIPHER_X86

bool RollingXorCipher::IsSupported(Kernel kernel) {
  switch (kernel) {
    case Kernel::Reference: return true;
#ifdef GH_CIPHER_X86
    case Kernel::Sse2: return true;
    case Kernel::Avx2: return CpuHasAvx2();
    case Kernel::Avx512: return CpuHasAvx512();
#else
    default: return false;
#endif
  }
  return false;
}

RollingXorCipher::Kernel RollingXorCipher::Best() {
  static const Kernel best = IsSupported(Kernel::Avx512) ? Kernel::Avx512
                             : IsSupported(Kernel::Avx2) ? Kernel::Avx2
                             : IsSupported(Kernel::Sse2) ? Kernel::Sse2
                                                         : Kernel::Reference;
  return best;
}

const char* RollingXorCipher::KernelName(Kernel kernel) {
  switch (kernel) {
    case Kernel::Reference: return "reference";
    case Kernel::Sse2: return "sse2";
    case Kernel::Avx2: return "avx2";
    case Kernel::Avx512: return "avx512";
  }
  return "?";
}

void RollingXorCipher::Encrypt(Kernel kernel, uint8_t* data, size_t size, uint8_t& cipher) {
  if (!IsSupported(kernel)) kernel = Kernel::Reference;
  switch (kernel) {
#ifdef GH_CIPHER_X86
    case Kernel::Avx512:
      return CpuHasAvx512Vbmi() ? EncryptAvx512Vbmi(data, size, cipher) : EncryptAvx512Tail(data, size, cipher);
    case Kernel::Avx2: return EncryptAvx2(data, size, cipher);
    case Kernel::Sse2: return EncryptSse2(data, size, cipher);
#endif
    default: return EncryptReference(data, size, cipher);
  }
}

void RollingXorCipher::Decrypt(Kernel kernel, uint8_t* data, size_t size, uint8_t& cipher) {
  if (!IsSupported(kernel)) kernel = Kernel::Reference;
  switch (kernel) {
#ifdef GH_CIPHER_X86
    case Kernel::Avx512: return DecryptAvx512(data, size, cipher);
    case Kernel::Avx2: return DecryptAvx2(data, size, cipher);
    case Kernel::Sse2: return DecryptSse2(data, size, cipher);
#endif
    default: return DecryptReference(data, size, cipher);
  }
}

void RollingXorCipher::Encrypt(uint8_t* data, size_t size, uint8_t& cipher) { Encrypt(Best(), data, size, cipher); }
void RollingXorCipher::Decrypt(uint8_t* data, size_t size, uint8_t& cipher) { Decrypt(Best(), data, size, cipher); }

}  // namespace GameApp::Engine::Common
