#pragma once
// A streaming download handler that writes a response body chunk by chunk into a temp file beside its
// target, reports progress, moves the file into place and checks its MD5. Main thread only (the HTTP
// client calls it from its pump); a worker thread of its own hashes, touching nothing of the record.
//
// The temp file is <folder>/<name>-<md5><extension>.tmp; bytes of an earlier interrupted download of
// the same file and MD5 stay in front (the handler sets no range: a caller that resumes asks for the
// rest itself, from the length of the record's fileStream). While the temp file is open, the worker
// reads back and hashes what has been written (the prefix first), so MD5 runs beside the receive and the
// check at the end waits only for what it has not hashed yet. The worker runs from construction until
// completion, Dispose or destruction, each of which joins it.
#include <memory>

#include "assets/HttpDownloadData.h"
#include "platform/http/DownloadHandler.h"

class DownloadFileHandler : public Platform::DownloadHandlerScript {
 public:
  static constexpr size_t kBufferSize = 524288;

  // Checks an existing target (HasExistFile when it holds the expected MD5: no temp file then), else
  // deletes it and opens the temp file. Throws std::invalid_argument for a target that names no file or
  // an MD5 that is not hex digits, std::runtime_error when a file cannot be hashed, deleted or opened.
  explicit DownloadFileHandler(std::shared_ptr<HttpDownloadData> httpDownloadData);
  ~DownloadFileHandler() override;

  bool HasExistFile = false;
  std::shared_ptr<HttpDownloadData> m_HttpDownloadData;

  // Closes the temp file when open and clears the record's fileStream; stops the worker.
  void Dispose() override;

  void ReceiveContentLength(int32_t contentLength) override;
  bool ReceiveData(const uint8_t* dataBytes, int32_t dataLength) override;
  void CompleteContent() override;

 private:
  class FileHasher;
  std::unique_ptr<FileHasher> m_hasher;  // of everything in the temp file, while it is open
};
