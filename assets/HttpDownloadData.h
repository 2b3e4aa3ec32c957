#pragma once
// The records of one GET and of one file download, and the checks on the paths they build. Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assets/FileStream.h"
#include "platform/http/WebRequest.h"

class HttpRequestData {
 public:
  std::string url;
  int32_t retryCount = 0;
  std::function<void(std::shared_ptr<Platform::DownloadHandler>)> successCallback;
  std::function<void()> failCallback;
  std::shared_ptr<Platform::WebRequest> request;
};

class HttpDownloadData {
 public:
  std::string url;
  std::string filePath;
  std::string tempFilePath;
  int64_t fileSize = 0;
  std::string md5;
  int32_t retryCount = 0;
  float progress = 0;
  std::function<void()> successCallback;
  std::function<void()> failCallback;
  std::function<void(float)> progressCallback;
  std::shared_ptr<Platform::FileStream> fileStream;
  std::shared_ptr<Platform::WebRequest> request;
};

namespace DownloadPaths {
// Throws std::invalid_argument unless `filePath` names a file: not empty, no NUL, a file name that is
// not "." or "..".
void CheckTarget(const std::string& filePath);
// Throws std::invalid_argument unless `md5` is hex digits only (it becomes part of a file name).
void CheckMd5ForPath(const std::string& md5);
// <folder>/<name without extension><infix><extension>.tmp
std::string TempPath(const std::string& filePath, const std::string& infix);
// received / expected in single precision; 0 when the expected size is unknown (0 or less).
float Progress(int64_t received, int64_t expected);
}  // namespace DownloadPaths
