#pragma once
// Internal to the HTTP client: one running transfer's libcurl state. Main thread only.
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/http/WebRequest.h"

namespace Platform {

struct WebRequest::Transfer {
  ~Transfer();
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::shared_ptr<WebRequestAsyncOperation> operation;
  // Bytes received by libcurl and not yet handed to the download handler.
  std::vector<uint8_t> pending;
  size_t pendingOffset = 0;
  bool paused = false;
  bool started = false;  // ResponseStarted was delivered
  bool dropBody = false;  // an error response to a handler that keeps no error bodies
  // Headers of the response being received (reset by each status line: redirects, 100 Continue).
  std::map<std::string, std::string> receiving;
};

}  // namespace Platform
