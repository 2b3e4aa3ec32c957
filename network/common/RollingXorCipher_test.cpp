/*
 * Checks the fast cipher kernels against the plain byte loops, after first pinning those loops to
 * a hand-computed example. One parameterised test runs the same random inputs through each kernel
 * the processor supports and compares both the bytes and the final key. The last test uses the
 * default kernel and cuts the stream at random points, carrying one key per side from piece to
 * piece.
 */
#include "network/common/RollingXorCipher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace GameApp::Engine::Common {
namespace {

using Bytes = std::vector<uint8_t>;
using Kernel = RollingXorCipher::Kernel;

const Kernel kAll[] = {Kernel::Reference, Kernel::Sse2, Kernel::Avx2, Kernel::Avx512};

Bytes Random(std::mt19937& rng, size_t n) {
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}

TEST(RollingXorCipherTest, ReferenceLoopsFollowTheDefinition) {
  // The last byte makes the key wrap: 0x35 + 0xFF = 0x134, kept as 0x34.
  Bytes bytes = {0x10, 0x20, 0xFF};
  uint8_t key = 0x05;
  RollingXorCipher::EncryptReference(bytes.data(), bytes.size(), key);
  // 0x10 ^ 0x05; key 0x15; 0x20 ^ 0x15; key 0x35; 0xFF ^ 0x35; key 0x34
  EXPECT_EQ(bytes, (Bytes{0x15, 0x35, 0xCA}));
  EXPECT_EQ(key, 0x34);
  key = 0x05;
  RollingXorCipher::DecryptReference(bytes.data(), bytes.size(), key);
  EXPECT_EQ(bytes, (Bytes{0x10, 0x20, 0xFF}));
  EXPECT_EQ(key, 0x34);
}

class EveryKernel : public ::testing::TestWithParam<Kernel> {};

TEST_P(EveryKernel, MatchesTheReference) {
  const Kernel kernel = GetParam();
  // Encrypt and Decrypt fall back to the reference loop for an unsupported kernel, so without the
  // skip that loop would be compared with itself and pass.
  if (!RollingXorCipher::IsSupported(kernel))
    GTEST_SKIP() << "the " << RollingXorCipher::KernelName(kernel) << " kernel needs a processor feature this one lacks";
  std::mt19937 rng(12345);
  {
    for (int round = 0; round < 400; ++round) {
      // Every small length, then random ones up to 5000, at random alignments.
      size_t n = round < 200 ? static_cast<size_t>(round) : rng() % 5000;
      // The offset bytes in front stay in the vectors being compared, so a kernel that changes
      // bytes before its range fails too.
      size_t offset = rng() % 64;
      Bytes plain = Random(rng, n + offset);
      uint8_t key0 = static_cast<uint8_t>(rng());

      Bytes expect = plain, got = plain;
      uint8_t ek = key0, gk = key0;
      RollingXorCipher::EncryptReference(expect.data() + offset, n, ek);
      RollingXorCipher::Encrypt(kernel, got.data() + offset, n, gk);
      ASSERT_EQ(got, expect) << "encrypt n=" << n;
      ASSERT_EQ(gk, ek);

      uint8_t dk = key0, rk = key0;
      Bytes back = got;
      RollingXorCipher::DecryptReference(expect.data() + offset, n, rk);
      RollingXorCipher::Decrypt(kernel, back.data() + offset, n, dk);
      ASSERT_EQ(back, expect) << "decrypt n=" << n;
      ASSERT_EQ(back, plain);
      ASSERT_EQ(dk, rk);
      ASSERT_EQ(dk, ek);  // both sides end with the same key
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RollingXorCipherTest, EveryKernel, ::testing::ValuesIn(kAll),
                         [](const ::testing::TestParamInfo<Kernel>& info) {
                           // googletest accepts letters, digits and underscores in these names,
                           // which the listed kernels' names satisfy.
                           return std::string(RollingXorCipher::KernelName(info.param));
                         });

TEST(RollingXorCipherTest, ScramblingIsIndependentOfHowTheBytesAreSplit) {
  std::mt19937 rng(777);
  for (int round = 0; round < 200; ++round) {
    size_t n = rng() % 20000;
    Bytes plain = Random(rng, n);
    uint8_t key0 = static_cast<uint8_t>(rng());
    Bytes whole = plain;
    uint8_t wk = key0;
    RollingXorCipher::Encrypt(whole.data(), n, wk);

    // Scramble and unscramble in random pieces (fast kernel), each side keeping its key.
    Bytes pieces = plain;
    uint8_t ek = key0, dk = key0;
    for (size_t at = 0; at < n;) {
      size_t len = std::min<size_t>(n - at, rng() % 3 == 0 ? rng() % 8 : rng() % 3000);
      RollingXorCipher::Encrypt(pieces.data() + at, len, ek);
      at += len;
    }
    ASSERT_EQ(pieces, whole);
    ASSERT_EQ(ek, wk);
    for (size_t at = 0; at < n;) {
      // About half the pieces are under 70 bytes, below the 72 (8 + 64) that AVX-512 decryption
      // needs, so its narrower fallbacks take part too. A zero length must leave dk unchanged and
      // just leads to another draw.
      size_t len = std::min<size_t>(n - at, rng() % 2 == 0 ? rng() % 70 : rng() % 4000);
      RollingXorCipher::Decrypt(pieces.data() + at, len, dk);
      at += len;
    }
    ASSERT_EQ(pieces, plain);
    ASSERT_EQ(dk, wk);
  }
}

}  // namespace
}  // namespace GameApp::Engine::Common
