#include "platform/assetsys/Md5Hex.h"

#include <openssl/evp.h>

namespace Platform {

std::string Md5Hex(std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &n, EVP_md5(), nullptr);
  static const char* d = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < n; ++i) hex += {d[out[i] >> 4], d[out[i] & 15]};
  return hex;
}

}  // namespace Platform
