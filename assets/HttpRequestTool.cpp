/*
 * Runs GETs and file downloads as coroutines on the tool, with retries, and reports through
 * callbacks. Each entry point puts its state in a shared record the tool can find again, then a
 * worker loop sends the request, waits and decides between success, another try and failure. A
 * batch is a chain of single downloads awaited one after another. OnDestroy walks the same records
 * to abort what is still running, so a worker must expect its request to be gone after a wait.
 */
#include "assets/HttpRequestTool.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "assets/util/MD5Tool.h"
#include "platform/engine/Log.h"

using Platform::Log;
using Platform::Routine;
using Platform::WebRequest;
using Platform::WebRequestResult;

// Read after each failure, so a change also affects downloads already under way.
int32_t HttpRequestTool::RETRY_COUNT = 3;

namespace {

std::string FloatText(float v) {
  // to_chars writes the shortest text that reads back as the same float, "0.1" for 0.1f, and 32
  // bytes hold any float in that form, so the error code needs no look.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void Call(const std::function<void()>& f) {
  if (f) f();
}

// Takes the record's own pointer by reference so that the record is left without a request.
// Harmless when it is already null.
void EndRequest(std::shared_ptr<WebRequest>& request) {
  if (request) request->Dispose();
  request.reset();
}

}  // namespace

std::string HttpRequestTool::GetFileMD5(const std::string& file) { return MD5Tool::MD5File(file); }

void HttpRequestTool::DisposeFileStream(HttpDownloadData& d) {
  // Closing comes before the reset because a script may share this stream: dropping our pointer
  // alone would leave the descriptor open.
  if (d.fileStream) d.fileStream->Close();
  d.fileStream.reset();
}

Routine HttpRequestTool::HttpGet(std::string url, std::function<void(std::shared_ptr<Platform::DownloadHandler>)> successCallback,
                                 std::function<void()> failCallback) {
  auto d = std::make_shared<HttpRequestData>();
  d->url = std::move(url);
  d->successCallback = std::move(successCallback);
  d->failCallback = std::move(failCallback);
  // Counts the attempt about to be made. With RETRY_COUNT at 3, failures raise it to 2, 3 and 4,
  // and 4 ends the loop after three requests.
  d->retryCount = 1;
  m_HttpRequestDataList.push_back(d);
  co_await HttpRequestDataGet(d);
}

Routine HttpRequestTool::HttpRequestDataGet(std::shared_ptr<HttpRequestData> d) {
  for (;;) {
    d->request = WebRequest::Get(d->url);
    Platform::Task<void> sent = d->request->SendWebRequest()->AsTask();
    co_await sent;
    // The request can be null here: OnDestroy clears it while this routine is suspended.
    if (d->request && d->request->GetResult() == WebRequestResult::Success) {
      // A second reference keeps the request alive through the callback, even if the callback
      // leads to OnDestroy clearing the record. Disposal waits until the callback has returned, so
      // it can still read the body.
      std::shared_ptr<WebRequest> request = d->request;
      if (d->successCallback) d->successCallback(request->downloadHandler);
      EndRequest(d->request);
      co_return;
    }
    ++d->retryCount;
    EndRequest(d->request);
    if (d->retryCount > RETRY_COUNT) {
      Call(d->failCallback);
      co_return;
    }
  }
}

Routine HttpRequestTool::DownloadFile(std::string url, std::string filePath, int64_t fileSize, std::string md5,
                                      std::function<void()> successCallback, std::function<void()> failCallback,
                                      std::function<void(float)> progressCallback) {
  auto d = std::make_shared<HttpDownloadData>();
  d->url = std::move(url);
  d->filePath = std::move(filePath);
  d->fileSize = fileSize;
  d->md5 = std::move(md5);
  d->successCallback = std::move(successCallback);
  d->failCallback = std::move(failCallback);
  d->progressCallback = std::move(progressCallback);
  d->retryCount = 1;
  m_HttpDownloadDataList.push_back(d);
  bool ready = true;
  try {
    std::filesystem::path folder = std::filesystem::path(d->filePath).parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder)) std::filesystem::create_directories(folder);
  } catch (const std::exception& e) {
    Log::Error(std::string("HttpRequestDataDownloadFile ") + e.what());
    ready = false;
  }
  // The callback runs outside the try block, so an exception it throws is not mistaken for a
  // folder error.
  if (!ready) {
    Call(d->failCallback);
    co_return;
  }
  co_await DownloadWorker(d);
}

Routine HttpRequestTool::HttpRequestDataDownloadFile(std::shared_ptr<HttpDownloadData> httpDownloadData) {
  // Held weakly, since the script owns this record: OnDestroy can clean it up while it exists, but
  // the tool does not prolong its life.
  if (httpDownloadData) m_scriptRecords.push_back(httpDownloadData);
  return DownloadWorker(std::move(httpDownloadData));
}

// Uses the record's retryCount as it finds it: DownloadFile sets 1, while a script record left at
// 0 gets one more attempt, four with RETRY_COUNT at 3.
Routine HttpRequestTool::DownloadWorker(std::shared_ptr<HttpDownloadData> d) {
  if (!d) throw std::invalid_argument("HttpRequestDataDownloadFile: the download record is null");
  for (;;) {
    // Steps 1 to 3: an existing target, the temp file. Any file error ends the download.
    bool present = false;
    std::string failure;
    try {
      DownloadPaths::CheckTarget(d->filePath);
      if (std::filesystem::exists(d->filePath)) {
        // A matching file ends the download without a request; any other content is deleted so
        // that the new file can take its place.
        if (GetFileMD5(d->filePath) == d->md5) present = true;
        else std::filesystem::remove(d->filePath);
      }
      if (!present) {
        d->tempFilePath = DownloadPaths::TempPath(d->filePath, "");
        Log::Info("httpDownloadData.tempFilePath " + d->tempFilePath);
        d->fileStream = Platform::FileStream::OpenAppend(d->tempFilePath);
        Log::Info("HttpRequestDataDownloadFile " + d->filePath + "\n" + std::to_string(d->fileStream->Length()) + " " +
                  std::to_string(d->fileSize));
        d->request = WebRequest::Get(d->url);
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      Log::Error("HttpRequestDataDownloadFile " + failure);
      DisposeFileStream(*d);
      Call(d->failCallback);
      co_return;
    }
    if (present) {
      if (d->progressCallback) d->progressCallback(1);
      Call(d->successCallback);
      co_return;
    }

    Platform::Task<void> sent = d->request->SendWebRequest()->AsTask();
    co_await sent;
    if (!d->request || d->request->GetResult() != WebRequestResult::Success) {
      Log::Info("HttpRequestDataDownloadFile NetworkError " + d->filePath);
      ++d->retryCount;
      DisposeFileStream(*d);
      EndRequest(d->request);
      // The next turn starts from the top, checking the target again and reopening the temp file,
      // which is why stream and request were both released first.
      if (d->retryCount <= RETRY_COUNT) continue;
      Call(d->failCallback);
      co_return;
    }

    // Step 6: the body into the temp file, the temp file into place, the check.
    std::string md5;
    try {
      // A reference into the handler's buffer, so the write has to come before EndRequest disposes
      // the request.
      const std::vector<uint8_t>& body = d->request->downloadHandler->GetData();
      d->fileStream->Write(body.data(), body.size());
      DisposeFileStream(*d);
      EndRequest(d->request);
      // The stream is closed by now, and the hash below is taken from the file at its final path.
      std::filesystem::rename(d->tempFilePath, d->filePath);
      md5 = GetFileMD5(d->filePath);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      Log::Error("HttpRequestDataDownloadFile " + failure);
      DisposeFileStream(*d);
      EndRequest(d->request);
      Call(d->failCallback);
      co_return;
    }
    if (md5 == d->md5) {
      d->progress = 1;
      if (d->progressCallback) d->progressCallback(1);
      Call(d->successCallback);
    } else {
      Call(d->failCallback);
    }
    co_return;
  }
}

Routine HttpRequestTool::DownloadFiles(std::vector<std::string> urls, std::vector<std::string> filePaths,
                                       std::vector<int64_t> fileSizes, std::vector<std::string> md5s,
                                       std::function<void()> successCallback, std::function<void()> failCallback,
                                       std::function<void(float)> progressCallback) {
  size_t n = urls.size();
  // This function is no coroutine, so mismatched lists throw at the call itself, before any
  // download starts. Batch can then index all four lists by the same i.
  if (filePaths.size() != n || fileSizes.size() != n || md5s.size() != n) {
    throw std::invalid_argument("DownloadFiles: urls, filePaths, fileSizes and md5s differ in length (" + std::to_string(n) +
                                ", " + std::to_string(filePaths.size()) + ", " + std::to_string(fileSizes.size()) + ", " +
                                std::to_string(md5s.size()) + ")");
  }
  return Batch(std::move(urls), std::move(filePaths), std::move(fileSizes), std::move(md5s), std::move(successCallback),
               std::move(failCallback), std::move(progressCallback));
}

Routine HttpRequestTool::Batch(std::vector<std::string> urls, std::vector<std::string> filePaths, std::vector<int64_t> fileSizes,
                               std::vector<std::string> md5s, std::function<void()> successCallback,
                               std::function<void()> failCallback, std::function<void(float)> progressCallback) {
  // On the heap because the lambdas holding it are stored in download records, which can outlive
  // this coroutine's frame.
  auto count = std::make_shared<int>(0);
  const int n = static_cast<int>(urls.size());
  for (int i = 0; i < n; ++i) {
    Log::Info("DownloadFiles:" + urls[i]);
    auto success = [count] {
      Log::Info("DownloadFiles Success:" + std::to_string(*count));
      ++*count;
    };
    // A failed file is only logged, so the batch goes on with the rest and the shortfall shows in
    // the count at the end.
    auto fail = [] { Log::Info("DownloadFiles Fail:"); };
    auto progress = [count, n, progressCallback](float p) {
      Log::Info("DownloadFiles Progress:" + FloatText(p));
      // With 4 files, 2 done and the third at 0.5, this reports (0.5 + 2) / 4 = 0.625. The worker
      // reports 1 before it calls success, so the third file ends at 0.75; the opposite order
      // would count it twice.
      if (progressCallback) progressCallback((p + static_cast<float>(*count)) / static_cast<float>(n));
    };
    co_await DownloadFile(urls[i], filePaths[i], fileSizes[i], md5s[i], success, fail, progress);
  }
  Log::Info("DownloadFiles downloadedCount:" + std::to_string(*count) + " " + std::to_string(n));
  // An empty batch has 0 of 0 files and counts as success.
  if (*count < n) Call(failCallback);
  else Call(successCallback);
}

void HttpRequestTool::OnDestroy() {
  for (auto& d : m_HttpRequestDataList) {
    if (d->request) {
      d->request->Abort();
      EndRequest(d->request);
    }
  }
  auto cleanDownload = [](HttpDownloadData& d) {
    if (d.request) {
      d.request->Abort();
      EndRequest(d.request);
    }
    DisposeFileStream(d);
  };
  for (auto& d : m_HttpDownloadDataList) cleanDownload(*d);
  for (auto& weak : m_scriptRecords) {
    // lock() yields null for a record its script has already let go, and there is nothing left to
    // clean then.
    if (auto d = weak.lock()) cleanDownload(*d);
  }
}
