#pragma once
// One HTTP request over the engine's HTTP client (HttpClient.h). Main thread only.
//
// Build it (url, method, headers, an upload handler for a body, a download handler for the response),
// send it once with SendWebRequest, then follow the returned operation: its completion event and task
// fire in the client's pump of a later frame (never inside the call that started or ended the
// request). Only http and https addresses are fetched, and redirects are followed (up to
// redirectLimit) only to http and https; anything else fails as a connection error.
//
// A transfer that receives less than one byte per second for lowSpeedTimeout seconds fails, so a
// stalled server cannot hold a request forever; timeout, when above 0, bounds the whole request.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "platform/http/DownloadHandler.h"

namespace Platform {

enum class WebRequestResult { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };

class WebRequest;

// The sending of one request.
class WebRequestAsyncOperation {
 public:
  explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request);
  bool IsDone() const;
  // 0..1: the download progress (0 while the length is unknown), 1 when done.
  float Progress() const;
  const std::shared_ptr<WebRequest>& GetWebRequest() const { return m_request; }
  // Raised once, in the client's pump, when the request has ended (success, failure or abort).
  Event<WebRequestAsyncOperation*> completed;
  // Completes with the request (also when it has already ended).
  Task<void> AsTask() const { return m_done.GetTask(); }

 private:
  friend class HttpClient;
  void Finish();
  std::shared_ptr<WebRequest> m_request;
  TaskCompletionSource<void> m_done;
  bool m_finished = false;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  // Throws std::invalid_argument for a method that is not a token (letters, digits, !#$%&'*+-.^_`|~).
  WebRequest(std::string url, std::string method);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // A GET with an in-memory download handler.
  static std::shared_ptr<WebRequest> Get(std::string url);

  const std::string& GetUrl() const { return m_url; }
  // Throws std::logic_error once sent.
  void SetUrl(std::string url);
  const std::string& GetMethod() const { return m_method; }

  // Throws std::invalid_argument for a name that is not a token, or a name or value holding CR, LF or
  // NUL (which would let the caller's text add headers or requests of its own); std::logic_error once sent.
  void SetRequestHeader(const std::string& name, const std::string& value);
  // "" when not set (names compare case-insensitively).
  std::string GetRequestHeader(const std::string& name) const;

  std::shared_ptr<UploadHandlerRaw> uploadHandler;
  std::shared_ptr<DownloadHandler> downloadHandler;
  bool disposeDownloadHandlerOnDispose = true;
  bool disposeUploadHandlerOnDispose = true;
  int timeout = 0;           // seconds for the whole request; 0: none
  int lowSpeedTimeout = 30;  // seconds below 1 byte/s before failing; 0: never
  int redirectLimit = 10;    // 0: no redirects

  // Starts the request on the current engine's HTTP client. Throws std::logic_error when sent before
  // or disposed.
  std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
  // Ends a running request as a connection error "Request aborted"; its completion still fires.
  void Abort();
  // Aborts, releases the handlers this request owns, and frees the transfer. Idempotent.
  void Dispose();
  bool IsDisposed() const { return m_disposed; }

  bool IsDone() const { return m_result != WebRequestResult::InProgress; }
  bool IsSent() const { return m_sent; }
  WebRequestResult GetResult() const { return m_result; }
  // The final response's status code (0 before any response).
  int64_t GetResponseCode() const { return m_responseCode; }
  // The failure's description, "" on success.
  const std::string& GetError() const { return m_error; }
  uint64_t GetDownloadedBytes() const { return m_downloadedBytes; }
  // downloaded / announced length, 0 while the length is unknown or 0, 1 once succeeded.
  float GetDownloadProgress() const;
  // The final response's header (names case-insensitive); "" when absent.
  std::string GetResponseHeader(const std::string& name) const;
  const std::map<std::string, std::string>& GetResponseHeaders() const { return m_responseHeaders; }

 private:
  friend class HttpClient;

 public:
  struct Transfer;  // the client's libcurl state (HttpTransfer.h)

 private:
  std::string m_url, m_method;
  std::vector<std::pair<std::string, std::string>> m_headers;
  bool m_sent = false, m_disposed = false;
  WebRequestResult m_result = WebRequestResult::InProgress;
  int64_t m_responseCode = 0;
  int64_t m_contentLength = -1;
  uint64_t m_downloadedBytes = 0;
  std::string m_error;
  std::map<std::string, std::string> m_responseHeaders;  // lower-case names
  std::unique_ptr<Transfer> m_transfer;                 // while the client runs it
};

}  // namespace Platform
