/*
 * Wraps one OpenSSL digest context per object, started in the constructor, fed by Update and
 * closed by Finish.
 */
#include "assets/util/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

Digest::Digest(Kind kind) : m_ctx(EVP_MD_CTX_new()) {
  if (!m_ctx || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_ctx), kind == Kind::MD5 ? EVP_md5() : EVP_sha1(), nullptr) != 1) {
    // The destructor does not run when a constructor throws, so the context is freed here; freeing
    // null does nothing.
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_ctx));
    throw std::runtime_error("digest: OpenSSL cannot start the digest");
  }
}

Digest::~Digest() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_ctx)); }

void Digest::Update(const void* data, size_t size) {
  // Size 0 never reaches OpenSSL, so data may be null then.
  if (size && EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_ctx), data, size) != 1) throw std::runtime_error("digest: update failed");
}

std::vector<uint8_t> Digest::Finish() {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_ctx), out, &n) != 1) throw std::runtime_error("digest: final failed");
  // n is the length in use: 16 bytes for MD5, 20 for SHA-1.
  return std::vector<uint8_t>(out, out + n);
}

std::string Digest::LowerHex(const std::vector<uint8_t>& bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // High half first: 0x0a becomes "0a".
    s.push_back(kDigits[b >> 4]);
    s.push_back(kDigits[b & 15]);
  }
  return s;
}

std::string Digest::FinishLowerHex() { return LowerHex(Finish()); }

std::string Digest::Md5Hex(const void* data, size_t size) {
  Digest d(Kind::MD5);
  d.Update(data, size);
  return d.FinishLowerHex();
}
