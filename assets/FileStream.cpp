/*
 * Wraps one POSIX descriptor opened for appending. The descriptor is the object's whole open
 * state: -1 marks it closed, which makes Close repeatable and lets the destructor call it again,
 * while Length asks the system for the size instead of counting writes.
 */
#include "assets/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace Platform {

std::shared_ptr<FileStream> FileStream::OpenAppend(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  return std::shared_ptr<FileStream>(new FileStream(path, fd));
}

FileStream::~FileStream() { Close(); }

int64_t FileStream::Length() const {
  struct stat st {};
  if (m_fd < 0 || fstat(m_fd, &st) != 0) return 0;
  return st.st_size;
}

void FileStream::Write(const void* data, size_t size) {
  if (m_fd < 0) throw std::runtime_error("write to a closed file: " + m_path);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(m_fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("cannot write " + m_path + ": " + std::strerror(errno));
    }
    // The system may take fewer bytes than asked: 600 of 1000 leaves 400 for the next turn.
    p += n;
    size -= static_cast<size_t>(n);
  }
}

void FileStream::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

}  // namespace Platform
