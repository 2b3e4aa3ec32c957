/*
 * Holds a request's settings and outcome, and leaves the transfer to HttpClient. Method, header
 * names and header values are checked as they are set. SendWebRequest then freezes the address and
 * headers and gives the client an operation that shares ownership of the request. The client
 * writes the result and response fields, and Abort goes through its End so the completion is still
 * raised by a pump.
 */
#include "platform/http/WebRequest.h"

#include <algorithm>
#include <stdexcept>

#include "platform/http/HttpClient.h"
#include "platform/http/HttpTransfer.h"

namespace Platform {
namespace {

bool IsTokenChar(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  // Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 0x61, while '[' (0x5B)
  // becomes 0x7B, just past 'z'.
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The easy handle goes first because libcurl uses the header list without copying it.
WebRequest::Transfer::~Transfer() {
  if (easy) curl_easy_cleanup(easy);
  if (headers) curl_slist_free_all(headers);
}

WebRequestAsyncOperation::WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : m_request(std::move(request)) {}

bool WebRequestAsyncOperation::IsDone() const { return m_finished; }

float WebRequestAsyncOperation::Progress() const { return m_finished ? 1.0f : m_request->GetDownloadProgress(); }

void WebRequestAsyncOperation::Finish() {
  if (m_finished) return;
  // Set before anything is raised, so callbacks see IsDone true and a nested call returns at once.
  m_finished = true;
  m_done.TrySetResult();
  completed.Raise(this);
}

WebRequest::WebRequest(std::string url, std::string method) : m_url(std::move(url)), m_method(std::move(method)) {
  if (!IsToken(m_method)) throw std::invalid_argument("WebRequest: the method \"" + m_method + "\" is not a token");
}

// Defined here because unique_ptr needs the complete Transfer type to delete it.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  auto request = std::make_shared<WebRequest>(std::move(url), "GET");
  request->downloadHandler = std::make_shared<DownloadHandlerBuffer>();
  return request;
}

void WebRequest::SetUrl(std::string url) {
  if (m_sent) throw std::logic_error("WebRequest: the address cannot change once the request is sent");
  m_url = std::move(url);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (m_sent) throw std::logic_error("WebRequest: headers cannot change once the request is sent");
  if (!IsToken(name)) throw std::invalid_argument("WebRequest: the header name \"" + name + "\" is not a token");
  // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    throw std::invalid_argument("WebRequest: the value of header " + name + " holds a line break or NUL");
  }
  std::string key = Lower(name);
  for (auto& h : m_headers) {
    if (Lower(h.first) == key) {
      // Keeps the first spelling and position: setting "Accept" and then "accept" sends one
      // "Accept" with the later value.
      h.second = value;
      return;
    }
  }
  m_headers.emplace_back(name, value);
}

std::string WebRequest::GetRequestHeader(const std::string& name) const {
  std::string key = Lower(name);
  for (const auto& h : m_headers) {
    if (Lower(h.first) == key) return h.second;
  }
  return {};
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
  if (m_disposed) throw std::logic_error("WebRequest: the request has been disposed");
  if (m_sent) throw std::logic_error("WebRequest: a request is sent only once");
  m_sent = true;
  auto op = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
  HttpClient::Get().Start(shared_from_this(), op);
  return op;
}

void WebRequest::Abort() {
  if (!m_transfer || IsDone()) return;
  if (HttpClient* client = HttpClient::Find()) client->End(*this, WebRequestResult::ConnectionError, "Request aborted");
}

void WebRequest::Dispose() {
  if (m_disposed) return;
  // Comes before the handlers are released, since a running transfer reads the upload bytes in
  // place.
  Abort();
  m_disposed = true;
  if (downloadHandler && disposeDownloadHandlerOnDispose) downloadHandler->Dispose();
  if (disposeUploadHandlerOnDispose) uploadHandler.reset();
}

float WebRequest::GetDownloadProgress() const {
  if (m_result == WebRequestResult::Success) return 1.0f;
  if (m_contentLength <= 0) return 0.0f;
  // 50 of 200 bytes gives 0.25; the cap holds at 1 if more arrives than was announced.
  return std::min(1.0f, static_cast<float>(static_cast<double>(m_downloadedBytes) / static_cast<double>(m_contentLength)));
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
  auto it = m_responseHeaders.find(Lower(name));
  return it == m_responseHeaders.end() ? std::string() : it->second;
}

}  // namespace Platform
