#pragma once
// The HTTP tool component: GETs with retries, file downloads checked by MD5 through a ".tmp" file beside
// the target, and batches of downloads one after another. Main thread only.
//
// Each routine member returns a routine for the caller to start on this component (scripts get the
// routine started and its handle). Attempts follow one another at once; an attempt fails on any
// result but success (a response of 400 or more, a connection error). The records made by the routines
// stay in the component's lists; records the scripts fill themselves and run through
// HttpRequestDataDownloadFile are tracked too, so destroying the component aborts every request still
// running and closes every temp file still open, and no callback runs for the work cut off.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/HttpDownloadData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class HttpRequestTool : public Platform::Behaviour {
 public:
  // The highest attempt number (attempts start at 1).
  static int32_t RETRY_COUNT;

  Platform::Routine HttpGet(std::string url, std::function<void(std::shared_ptr<Platform::DownloadHandler>)> successCallback,
                            std::function<void()> failCallback);
  Platform::Routine DownloadFile(std::string url, std::string filePath, int64_t fileSize, std::string md5,
                                 std::function<void()> successCallback, std::function<void()> failCallback,
                                 std::function<void(float)> progressCallback);
  // Throws std::invalid_argument (before anything starts) when the four arrays differ in length.
  Platform::Routine DownloadFiles(std::vector<std::string> urls, std::vector<std::string> filePaths,
                                  std::vector<int64_t> fileSizes, std::vector<std::string> md5s,
                                  std::function<void()> successCallback, std::function<void()> failCallback,
                                  std::function<void(float)> progressCallback);
  // The download worker, for a record the caller filled (no folder is made; the record is tracked for
  // clean-up but not listed in m_HttpDownloadDataList).
  Platform::Routine HttpRequestDataDownloadFile(std::shared_ptr<HttpDownloadData> httpDownloadData);

  Platform::Routine HttpRequestDataGet(std::shared_ptr<HttpRequestData> httpRequestData);
  static void DisposeFileStream(HttpDownloadData& httpDownloadData);
  static std::string GetFileMD5(const std::string& file);

  std::vector<std::shared_ptr<HttpRequestData>> m_HttpRequestDataList;
  std::vector<std::shared_ptr<HttpDownloadData>> m_HttpDownloadDataList;

 protected:
  void OnDestroy() override;

 private:
  Platform::Routine DownloadWorker(std::shared_ptr<HttpDownloadData> d);
  Platform::Routine Batch(std::vector<std::string> urls, std::vector<std::string> filePaths, std::vector<int64_t> fileSizes,
                          std::vector<std::string> md5s, std::function<void()> successCallback,
                          std::function<void()> failCallback, std::function<void(float)> progressCallback);
  std::vector<std::weak_ptr<HttpDownloadData>> m_scriptRecords;
};
