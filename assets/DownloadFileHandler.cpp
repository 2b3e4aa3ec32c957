#include "assets/DownloadFileHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "assets/util/Digest.h"
#include "assets/util/MD5Tool.h"
#include "platform/engine/Log.h"

// Hashes a growing file on a thread of its own, reading the bytes back through a descriptor of its own,
// so the digest is that of the file as written and memory stays one read buffer however far the worker
// lags. The main thread calls every member; the worker shares with it only m_stop and the fields under
// m_mutex.
class DownloadFileHandler::FileHasher {
 public:
  // Null when the file cannot be opened for reading or no thread can start: the caller hashes the
  // finished file instead.
  static std::unique_ptr<FileHasher> Start(const std::string& path, int64_t length) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    FileHasher* made = nullptr;
    try {
      made = new FileHasher(fd, length);
    } catch (const std::exception&) {
      ::close(fd);
      return nullptr;
    }
    std::unique_ptr<FileHasher> h(made);
    try {
      h->m_thread = std::thread([p = h.get()] { p->Run(); });
    } catch (const std::system_error&) {
      return nullptr;
    }
    return h;
  }

  // Stops the worker where it is and joins it.
  ~FileHasher() {
    m_stop.store(true);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_finishing = true;
    }
    m_cv.notify_one();
    if (m_thread.joinable()) m_thread.join();
    ::close(m_fd);
  }
  FileHasher(const FileHasher&) = delete;
  FileHasher& operator=(const FileHasher&) = delete;

  // `size` more bytes are in the file.
  void Appended(size_t size) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_length += static_cast<int64_t>(size);
    }
    m_cv.notify_one();
  }

  // Waits until the worker has hashed every byte appended; the lower-case hex MD5, or nothing when a
  // read failed or fell short.
  std::optional<std::string> Finish() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_finishing = true;
    }
    m_cv.notify_one();
    m_thread.join();
    if (m_failed) return std::nullopt;
    return m_md5.FinishLowerHex();
  }

 private:
  FileHasher(int fd, int64_t length) : m_fd(fd), m_length(length) {}

  void Run() {
    try {
      Hash();
    } catch (const std::exception&) {  // nothing may leave the thread; the finished file is hashed instead
      m_failed = true;
    }
  }

  void Hash() {
    std::vector<uint8_t> buffer(1 << 20);
    int64_t hashed = 0;
    for (;;) {
      int64_t length;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [&] { return m_finishing || m_length > hashed; });
        length = m_length;
        if (length == hashed) return;  // finishing, and everything is hashed
      }
      while (hashed < length) {
        if (m_stop.load(std::memory_order_relaxed)) return;
        size_t want = static_cast<size_t>(std::min<int64_t>(length - hashed, static_cast<int64_t>(buffer.size())));
        ssize_t n = ::pread(m_fd, buffer.data(), want, hashed);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          m_failed = true;
          return;
        }
        m_md5.Update(buffer.data(), static_cast<size_t>(n));
        hashed += n;
      }
    }
  }

  const int m_fd;
  Digest m_md5{Digest::Kind::MD5};  // the worker's until it is joined
  bool m_failed = false;            // likewise
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::condition_variable m_cv;
  int64_t m_length;          // bytes in the file to hash (guarded)
  bool m_finishing = false;  // no more bytes will come (guarded)
  std::thread m_thread;
};

DownloadFileHandler::DownloadFileHandler(std::shared_ptr<HttpDownloadData> data)
    : Platform::DownloadHandlerScript(kBufferSize), m_HttpDownloadData(std::move(data)) {
  if (!m_HttpDownloadData) throw std::invalid_argument("DownloadFileHandler: the download record is null");
  HttpDownloadData& d = *m_HttpDownloadData;
  DownloadPaths::CheckTarget(d.filePath);
  DownloadPaths::CheckMd5ForPath(d.md5);
  std::error_code ec;
  if (std::filesystem::exists(d.filePath, ec)) {
    if (MD5Tool::MD5File(d.filePath) == d.md5) {
      HasExistFile = true;
      return;
    }
    std::filesystem::remove(d.filePath);
  }
  d.tempFilePath = DownloadPaths::TempPath(d.filePath, "-" + d.md5);
  Platform::Log::Info("httpDownloadData.tempFilePath " + d.tempFilePath);
  d.fileStream = Platform::FileStream::OpenAppend(d.tempFilePath);
  m_hasher = FileHasher::Start(d.tempFilePath, d.fileStream->Length());
}

DownloadFileHandler::~DownloadFileHandler() = default;

void DownloadFileHandler::Dispose() {
  m_hasher.reset();
  if (m_HttpDownloadData && m_HttpDownloadData->fileStream) {
    m_HttpDownloadData->fileStream->Close();
    m_HttpDownloadData->fileStream.reset();
  }
}

void DownloadFileHandler::ReceiveContentLength(int32_t contentLength) {
  Platform::Log::Info("DownloadFileHandler ReceiveContentLength " + std::to_string(contentLength));
}

bool DownloadFileHandler::ReceiveData(const uint8_t* dataBytes, int32_t dataLength) {
  HttpDownloadData& d = *m_HttpDownloadData;
  Platform::Log::Info("DownloadFileHandler ReceiveData " + std::to_string(dataLength) + "  " + d.filePath);
  if (!dataBytes || dataLength <= 0 || !d.fileStream) return false;
  try {
    d.fileStream->Write(dataBytes, static_cast<size_t>(dataLength));
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("DownloadFileHandler ") + e.what());
    return false;
  }
  if (m_hasher) m_hasher->Appended(static_cast<size_t>(dataLength));
  d.progress = DownloadPaths::Progress(d.fileStream->Length(), d.fileSize);
  if (d.progressCallback) d.progressCallback(d.progress);
  return true;
}

void DownloadFileHandler::CompleteContent() {
  HttpDownloadData& d = *m_HttpDownloadData;
  Platform::Log::Info("DownloadFileHandler CompleteContent " + d.filePath);
  // The worker reads through its own descriptor: it goes on hashing while the file closes and moves.
  std::unique_ptr<FileHasher> hasher = std::move(m_hasher);
  Dispose();
  std::string md5;
  try {
    std::filesystem::rename(d.tempFilePath, d.filePath);
    std::optional<std::string> hashed = hasher ? hasher->Finish() : std::nullopt;
    md5 = hashed ? *hashed : MD5Tool::MD5File(d.filePath);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("DownloadFileHandler CompleteContent ") + e.what());
    if (d.failCallback) d.failCallback();
    return;
  }
  if (md5 == d.md5) {
    d.progress = 1;
    if (d.progressCallback) d.progressCallback(1);
    if (d.successCallback) d.successCallback();
  } else if (d.failCallback) {
    d.failCallback();
  }
}
