#include "assets/DownloadFileHandler.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "assets/util/MD5Tool.h"
#include "platform/engine/Log.h"

namespace {
void HashExisting(Digest& md5, const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::vector<uint8_t> buffer(1 << 20);
  for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) md5.Update(buffer.data(), static_cast<size_t>(n));
  ::close(fd);
}
}  // namespace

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
  m_md5.emplace(Digest::Kind::MD5);
  if (d.fileStream->Length() > 0) HashExisting(*m_md5, d.tempFilePath);
}

void DownloadFileHandler::Dispose() {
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
  if (m_md5) m_md5->Update(dataBytes, static_cast<size_t>(dataLength));
  d.progress = DownloadPaths::Progress(d.fileStream->Length(), d.fileSize);
  if (d.progressCallback) d.progressCallback(d.progress);
  return true;
}

void DownloadFileHandler::CompleteContent() {
  HttpDownloadData& d = *m_HttpDownloadData;
  Platform::Log::Info("DownloadFileHandler CompleteContent " + d.filePath);
  Dispose();
  std::string md5;
  try {
    std::filesystem::rename(d.tempFilePath, d.filePath);
    md5 = m_md5 ? m_md5->FinishLowerHex() : MD5Tool::MD5File(d.filePath);
    m_md5.reset();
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
