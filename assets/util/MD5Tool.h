#pragma once
// MD5 of a file. Thread-safe (no shared state).
#include <string>

class MD5Tool {
 public:
  // The MD5 of the file's whole contents as 32 lower-case hex digits. The file is opened read-only.
  // Throws std::runtime_error "md5file() fail, error:" followed by the cause (a missing file:
  // "Could not find file '<path>'").
  static std::string MD5File(const std::string& filePath);
};
