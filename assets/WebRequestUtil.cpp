/*
 * Builds requests that differ in method, body and content type, all through the one helper Make,
 * and turns a sent operation into a task. The form and custom-type builders go through the two
 * WithContentType functions, which add the charset and write to the log.
 */
#include "assets/WebRequestUtil.h"

#include <stdexcept>

#include "platform/engine/Log.h"

namespace {
using Platform::WebRequest;

// A null body means no upload handler, as for the GETs. An empty string is still a body and gets a
// handler with zero bytes.
std::shared_ptr<WebRequest> Make(const std::string& url, const char* method, const std::string* body,
                                 const std::string& contentType) {
  auto request = std::make_shared<WebRequest>(url, method);
  if (body) {
    request->uploadHandler = std::make_shared<Platform::UploadHandlerRaw>(std::vector<uint8_t>(body->begin(), body->end()));
  }
  request->downloadHandler = std::make_shared<Platform::DownloadHandlerBuffer>();
  request->SetRequestHeader("Content-Type", contentType);
  return request;
}
}  // namespace

std::shared_ptr<WebRequest> WebRequestUtil::CreateSimplePost(const std::string& url, const std::string& jsonParamStr) {
  return Make(url, "POST", &jsonParamStr, "application/json;charset=utf-8");
}

// Sends the form type without a charset, unlike CreatePostFormData, and logs nothing.
std::shared_ptr<WebRequest> WebRequestUtil::CreatePost(const std::string& url, const std::string& jsonParamStr) {
  return Make(url, "POST", &jsonParamStr, "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequestUtil::CreatePostWithContentType(const std::string& url, const std::string& jsonParamStr,
                                                                     const std::string& contentType) {
  // The suffix is added here, so callers pass the bare type: "application/json" becomes
  // "application/json;charset=utf-8". Building comes before logging, so a refused type throws with
  // nothing logged.
  auto request = Make(url, "POST", &jsonParamStr, contentType + ";charset=utf-8");
  Platform::Log::Info(jsonParamStr);
  return request;
}

std::shared_ptr<WebRequest> WebRequestUtil::CreatePostFormData(const std::string& url, const std::string& jsonParamStr) {
  return CreatePostWithContentType(url, jsonParamStr, "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequestUtil::CreateGetWithContentType(const std::string& url, const std::string& contentType) {
  auto request = Make(url, "GET", nullptr, contentType + ";charset=utf-8");
  Platform::Log::Info(url);
  return request;
}

std::shared_ptr<WebRequest> WebRequestUtil::CreateGetFormData(const std::string& url) {
  return CreateGetWithContentType(url, "application/x-www-form-urlencoded");
}

Platform::Task<void> WebRequestExtension::GetAwaiter(const std::shared_ptr<Platform::WebRequestAsyncOperation>& operation) {
  // Throws at the call itself, not through the returned task.
  if (!operation) throw std::invalid_argument("WebRequestExtension.GetAwaiter: the operation is null");
  return operation->AsTask();
}
