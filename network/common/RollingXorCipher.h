#pragma once
// Thread-safe: stateless; the key and the bytes belong to the caller.
//
// RollingXorCipher: the stream scrambling of the game-server session. Each direction keeps one running
// key byte k, held by the caller:
//   Encrypt: for each byte p: store p ^ k; k = k + p (mod 256).
//   Decrypt: for each byte c: p = c ^ k; store p; k = k + p (mod 256).
// The key advances by the plain byte in both directions, so a byte sequence unscrambles the same
// however it is split into calls, as long as each side keeps its key between calls.
//
// This hides nothing from an observer: the key travels in the clear and the key at any byte follows
// from the 8 scrambled bytes before it (bit b of the key depends only on bits <= b). The fast kernels
// use exactly that: Encrypt's key is a running byte sum (a prefix sum per vector), and Decrypt's key at
// a byte is recomputed from the 8 scrambled bytes before it, so both vectorise.
#include <cstddef>
#include <cstdint>

namespace GameApp::Engine::Common {

class RollingXorCipher {
 public:
  enum class Kernel { Reference, Sse2, Avx2, Avx512 };

  // The fastest kernel this CPU runs (chosen once).
  static Kernel Best();
  static bool IsSupported(Kernel kernel);
  static const char* KernelName(Kernel kernel);

  // In place over data[0, size); cipher is read and left at its next value. Fast kernel.
  static void Encrypt(uint8_t* data, size_t size, uint8_t& cipher);
  static void Decrypt(uint8_t* data, size_t size, uint8_t& cipher);

  // A chosen kernel (tests and benchmarks); an unsupported one falls back to the reference loop.
  static void Encrypt(Kernel kernel, uint8_t* data, size_t size, uint8_t& cipher);
  static void Decrypt(Kernel kernel, uint8_t* data, size_t size, uint8_t& cipher);

  // The plain byte loops that define the cipher; the fast kernels are tested against them.
  static void EncryptReference(uint8_t* data, size_t size, uint8_t& cipher);
  static void DecryptReference(uint8_t* data, size_t size, uint8_t& cipher);
};

}  // namespace GameApp::Engine::Common
