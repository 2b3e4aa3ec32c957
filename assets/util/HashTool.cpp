/*
 * Hashes bytes with SHA-1 through Digest and turns exceptions into an empty result.
 */
#include "assets/util/HashTool.h"

#include "assets/util/Digest.h"

std::string HashTool::GetSha1(const std::optional<Platform::ScriptBytes>& bytes) {
  if (!bytes) return "";
  try {
    Digest sha1(Digest::Kind::SHA1);
    sha1.Update(bytes->Bytes(), bytes->Size());
    static const char* kDigits = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : sha1.Finish()) {
      // The high digit alone may be dropped: 0x00 still gives "0".
      if (b >> 4) s.push_back(kDigits[b >> 4]);
      s.push_back(kDigits[b & 15]);
    }
    return s;
  } catch (...) {
    return "";
  }
}
