#include "network/common/RollingXorCipher.h"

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

RollingXorCipher::Kernel RollingXorCipher::Best() { return Kernel::Reference; }
bool RollingXorCipher::IsSupported(Kernel kernel) { return kernel == Kernel::Reference; }
const char* RollingXorCipher::KernelName(Kernel kernel) {
  switch (kernel) {
    case Kernel::Reference: return "reference";
    case Kernel::Sse2: return "sse2";
    case Kernel::Avx2: return "avx2";
  }
  return "?";
}

void RollingXorCipher::Encrypt(uint8_t* data, size_t size, uint8_t& cipher) { EncryptReference(data, size, cipher); }
void RollingXorCipher::Decrypt(uint8_t* data, size_t size, uint8_t& cipher) { DecryptReference(data, size, cipher); }
void RollingXorCipher::Encrypt(Kernel, uint8_t* data, size_t size, uint8_t& cipher) {
  EncryptReference(data, size, cipher);
}
void RollingXorCipher::Decrypt(Kernel, uint8_t* data, size_t size, uint8_t& cipher) {
  DecryptReference(data, size, cipher);
}

}  // namespace GameApp::Engine::Common
