#pragma once
// An open file written by appending (the download records' temp files). Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class FileStream {
 public:
  // Opens `path` for appending, creating it when missing; bytes already in it stay in front. Throws
  // std::runtime_error with the system's reason.
  static std::shared_ptr<FileStream> OpenAppend(const std::string& path);
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  const std::string& Name() const { return m_path; }
  bool IsOpen() const { return m_fd >= 0; }
  // The file's length now (0 once closed).
  int64_t Length() const;
  // Appends all of `data`; throws std::runtime_error on a write error or when closed.
  void Write(const void* data, size_t size);
  void Close();

 private:
  FileStream(std::string path, int fd) : m_path(std::move(path)), m_fd(fd) {}
  std::string m_path;
  int m_fd;
};

}  // namespace Platform
