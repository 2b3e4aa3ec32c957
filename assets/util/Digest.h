#pragma once
// MD5 and SHA-1 through OpenSSL's EVP interface, fed incrementally. One thread at a time per object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Digest {
 public:
  enum class Kind { MD5, SHA1 };
  explicit Digest(Kind kind);
  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void Update(const void* data, size_t size);
  // The digest bytes; the object is spent afterwards.
  std::vector<uint8_t> Finish();
  // Two lower-case hex digits per byte.
  std::string FinishLowerHex();

  static std::string LowerHex(const std::vector<uint8_t>& bytes);
  static std::string Md5Hex(const void* data, size_t size);

 private:
  void* m_ctx;  // EVP_MD_CTX*
};
