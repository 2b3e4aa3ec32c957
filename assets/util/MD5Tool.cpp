/*
 * Feeds a file to an incremental MD5 in blocks of up to 1 MiB, so memory use does not grow with
 * the file.
 */
#include "assets/util/MD5Tool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "assets/util/Digest.h"

std::string MD5Tool::MD5File(const std::string& filePath) {
  auto fail = [&](const std::string& cause) { throw std::runtime_error("md5file() fail, error:" + cause); };
  int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Copied first, because building the message may change errno.
    int e = errno;
    if (e == ENOENT) fail("Could not find file '" + filePath + "'");
    fail(std::string(std::strerror(e)) + ": '" + filePath + "'");
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  Digest md5(Digest::Kind::MD5);
  std::vector<uint8_t> buffer(1 << 20);
  for (;;) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) {
      // A signal interrupted the read before it delivered bytes, so it is simply repeated.
      if (errno == EINTR) continue;
      // Saved because close can overwrite errno.
      int e = errno;
      ::close(fd);
      fail(std::strerror(e));
    }
    if (n == 0) break;
    md5.Update(buffer.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  return md5.FinishLowerHex();
}
