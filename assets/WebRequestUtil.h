#pragma once
// Builders of POST and GET requests with a content type, and the awaiter of a sent request. Main thread
// only. Each builder returns the request unsent, with an in-memory download handler; a body is the UTF-8
// bytes of the text, sent raw. A content type holding CR or LF is refused (std::invalid_argument).
#include <memory>
#include <string>

#include "platform/engine/Task.h"
#include "platform/http/WebRequest.h"

class WebRequestUtil {
 public:
  static std::shared_ptr<Platform::WebRequest> CreateSimplePost(const std::string& url, const std::string& jsonParamStr);
  static std::shared_ptr<Platform::WebRequest> CreatePost(const std::string& url, const std::string& jsonParamStr);
  // Logs the body at info level.
  static std::shared_ptr<Platform::WebRequest> CreatePostWithContentType(const std::string& url, const std::string& jsonParamStr,
                                                                         const std::string& contentType);
  static std::shared_ptr<Platform::WebRequest> CreatePostFormData(const std::string& url, const std::string& jsonParamStr);
  // Logs the url at info level.
  static std::shared_ptr<Platform::WebRequest> CreateGetWithContentType(const std::string& url, const std::string& contentType);
  static std::shared_ptr<Platform::WebRequest> CreateGetFormData(const std::string& url);
};

class WebRequestExtension {
 public:
  // Completes when the operation's request has ended (at once when it already has).
  static Platform::Task<void> GetAwaiter(const std::shared_ptr<Platform::WebRequestAsyncOperation>& operation);
};
