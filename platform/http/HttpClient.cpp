/*
 * Moves web requests through one libcurl multi handle and passes what arrives to their download
 * handlers. Start builds an easy handle with its Transfer. The libcurl callbacks only store
 * headers and bytes in that Transfer, and Deliver hands them on later, so handler code runs
 * outside libcurl's callbacks and may abort its own request. End takes the Transfer off the
 * request and queues its operation, whose completion FinishEnded raises at the end of a pump. A
 * null m_transfer is thus the sign, tested after handler calls, that a request has ended.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpTransfer.h"

namespace Platform {
namespace {

constexpr size_t kPendingCap = 4u << 20;  // bytes waiting for delivery before a transfer pauses
// Bounds the work of one pump, so a steady stream of data cannot hold the frame; what remains
// waits for the next pump.
constexpr int kMaxRoundsPerPump = 64;

// Valid only as a pair: Find reports no client when the current engine is not the one that made
// it.
Handle<HttpClient> g_client;
Engine* g_clientEngine = nullptr;

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

// Returning any count other than the length given, apart from the pause code, would make libcurl
// fail the transfer.
size_t OnBody(char* ptr, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebRequest::Transfer*>(user);
  size_t length = size * count;
  // Tested before appending, so the bytes waiting can pass the cap by one call's worth: at one
  // byte under 4 MiB the whole next block is still taken.
  if (t->pending.size() - t->pendingOffset >= kPendingCap) {
    t->paused = true;
    return CURL_WRITEFUNC_PAUSE;  // nothing consumed: libcurl hands the same bytes again after unpausing
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(ptr);  // same element type: one memcpy, not a byte loop
  t->pending.insert(t->pending.end(), bytes, bytes + length);
  return length;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return std::string(s);
}

// Collects one header line, which libcurl passes with its line ending and without a terminating
// NUL. Names are stored in lower case and repeated ones are joined: "Vary: A" and "Vary: B" become
// vary = "A, B".
size_t OnHeader(char* buffer, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebRequest::Transfer*>(user);
  size_t length = size * count;
  std::string_view line(buffer, length);
  if (line.starts_with("HTTP/")) {
    t->receiving.clear();  // a new response (after a redirect or an interim 1xx)
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    std::string name(line.substr(0, colon));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string value = Trim(line.substr(colon + 1));
    auto [it, fresh] = t->receiving.emplace(name, value);
    if (!fresh) it->second += ", " + value;
  }
  return length;
}

// When the start throws, the once_flag stays unset, so the next client tries again.
void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl failed to start");
  });
}

// Runs a handler call and turns an exception into a logged false, so the pump goes on with the
// other requests.
template <class F>
bool Guarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    LogCaughtException(std::current_exception(), std::string("DownloadHandler.") + what);
    return false;
  }
}

}  // namespace

HttpClient::HttpClient() {
  EnsureCurl();
  m_multi = curl_multi_init();
  if (!m_multi) throw std::runtime_error("libcurl: no multi handle");
}

// Easy handles must leave the multi handle before it is cleaned up. After an earlier OnDestroy the
// lists are empty and this call does nothing.
HttpClient::~HttpClient() {
  OnDestroy();
  curl_multi_cleanup(Multi(m_multi));
}

HttpClient* HttpClient::Find() {
  HttpClient* c = g_client.Get();
  return c && g_clientEngine == Engine::Current() ? c : nullptr;
}

HttpClient& HttpClient::Get() {
  if (HttpClient* c = Find()) return *c;
  Engine& engine = CurrentEngine();
  GameObject* go = GameObject::Create("HttpClient");
  Object::DontDestroyOnLoad(go);
  HttpClient* client = go->AddComponent<HttpClient>();
  g_client = client;
  g_clientEngine = &engine;
  return *client;
}

// The local Transfer owns the easy handle and header list until the multi handle has accepted
// them, so a throw on the way frees both.
void HttpClient::Start(const std::shared_ptr<WebRequest>& request, const std::shared_ptr<WebRequestAsyncOperation>& op) {
  auto t = std::make_unique<WebRequest::Transfer>();
  t->operation = op;
  CURL* e = t->easy = curl_easy_init();
  if (!e) throw std::runtime_error("libcurl: no easy handle");
  curl_easy_setopt(e, CURLOPT_URL, request->m_url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With a limit of 0 a redirect is itself the final response: a 302 ends as Success with response
  // code 302. Negative limits are raised to 0 because libcurl reads -1 as unlimited.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request->redirectLimit > 0 ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(request->redirectLimit, 0)));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 512L * 1024);
  curl_easy_setopt(e, CURLOPT_PRIVATE, request.get());
  if (request->timeout > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(request->timeout));
  if (request->lowSpeedTimeout > 0) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request->lowSpeedTimeout));
  }
  const std::string& method = request->m_method;
  const UploadHandlerRaw* body = request->uploadHandler.get();
  // A GET with a body takes the last branch and is sent as a custom "GET" over libcurl's POST
  // machinery. DELETE without a body only replaces the method name, and HEAD ignores any upload
  // handler.
  if (method == "GET" && !body) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (body || method == "POST") {
      // A null POSTFIELDS would make libcurl ask a read callback for the body, so an empty body
      // needs a real pointer with size 0.
      static const uint8_t kNothing = 0;
      const uint8_t* data = body && !body->GetData().empty() ? body->GetData().data() : &kNothing;
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? body->GetData().size() : 0));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, data);  // the request keeps its upload handler while it runs
    }
  }
  bool hasContentType = !request->GetRequestHeader("Content-Type").empty();
  for (const auto& [name, value] : request->m_headers) {
    // "Name;" sends a header with an empty value; "Name:" would remove it.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->headers = curl_slist_append(t->headers, line.c_str());
  }
  // A content type holding a line break or NUL is left out, so it cannot add header lines.
  if (body && !hasContentType && !body->contentType.empty() &&
      body->contentType.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) {
    t->headers = curl_slist_append(t->headers, ("Content-Type: " + body->contentType).c_str());
  }
  t->headers = curl_slist_append(t->headers, "Expect:");  // no 100-continue round trip for bodies
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (CURLMcode rc = curl_multi_add_handle(Multi(m_multi), e); rc != CURLM_OK) {
    throw std::runtime_error(std::string("libcurl: ") + curl_multi_strerror(rc));
  }
  // Only ownership moves here; the Transfer stays at its address, so the pointers given to the
  // callbacks remain valid.
  request->m_transfer = std::move(t);
  m_running.push_back(request);
}

// Returns true when bytes were delivered or the request ended, which tells Pump that another round
// may be worthwhile.
bool HttpClient::Deliver(WebRequest& request, bool finished) {
  WebRequest::Transfer* t = request.m_transfer.get();
  if (!t) return false;
  DownloadHandler* handler = request.downloadHandler.get();
  // The response starts with its first body byte, or at the end of a transfer without a body.
  if (!t->started && (finished || t->pending.size() > t->pendingOffset)) {
    t->started = true;
    long code = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
    curl_off_t length = -1;
    curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    request.m_responseCode = code;
    request.m_contentLength = length;
    request.m_responseHeaders = t->receiving;
    t->dropBody = !handler || (code >= 400 && !handler->KeepsErrorBody());
    if (!t->dropBody && !Guarded("ResponseStarted", [&] { handler->ResponseStarted(length); })) {
      End(request, WebRequestResult::DataProcessingError, "the download handler failed");
      return true;
    }
    // The handler may have ended the request, and then t no longer points to a live Transfer.
    if (!request.m_transfer) return true;
  }
  size_t available = t->pending.size() - t->pendingOffset;
  if (available == 0) return false;
  if (t->dropBody) {
    request.m_downloadedBytes += available;
  } else {
    size_t limit = handler->ChunkLimit();
    // With 10 bytes waiting and a limit of 4, the handler gets chunks of 4, 4 and 2.
    while (t->pendingOffset < t->pending.size()) {
      size_t n = t->pending.size() - t->pendingOffset;
      if (limit) n = std::min(n, limit);
      const uint8_t* chunk = t->pending.data() + t->pendingOffset;
      // Both counts move before the call, so the handler sees progress that includes its chunk and
      // t is not touched until it is known to be alive.
      t->pendingOffset += n;
      request.m_downloadedBytes += n;
      bool go = false;
      bool ok = Guarded("Data", [&] { go = handler->Data(chunk, n); });
      if (!request.m_transfer) return true;  // the handler aborted or disposed the request
      if (!ok || !go) {
        End(request, WebRequestResult::DataProcessingError,
            ok ? "the download handler stopped the transfer" : "the download handler failed");
        return true;
      }
    }
  }
  // Emptied before unpausing, since OnBody may run inside curl_easy_pause, append new bytes and
  // even set paused again. Clearing keeps the capacity for them.
  t->pending.clear();
  t->pendingOffset = 0;
  if (t->paused) {
    t->paused = false;
    curl_easy_pause(t->easy, CURLPAUSE_CONT);  // may hand over bytes at once; they wait in `pending`
  }
  return true;
}

void HttpClient::Pump() {
  if (m_running.empty() && m_ended.empty()) return;
  for (int round = 0; round < kMaxRoundsPerPump && !m_running.empty(); ++round) {
    int stillRunning = 0;
    curl_multi_perform(Multi(m_multi), &stillRunning);
    bool progressed = false;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(m_multi), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      WebRequest* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // Copied now because removing the easy handle, as End does, invalidates the message.
      CURLcode rc = msg->data.result;
      auto it = std::find_if(m_running.begin(), m_running.end(), [&](auto& r) { return r.get() == raw; });
      if (it == m_running.end()) continue;
      std::shared_ptr<WebRequest> request = *it;  // alive through its handler's calls
      progressed = true;
      // Hands over the last bytes, or starts a response without a body, before the result is
      // settled; a handler may end the request here.
      Deliver(*request, true);
      if (!request->m_transfer) continue;
      // A transport error outranks the status: a 500 response cut off midway ends as
      // ConnectionError, a complete one as ProtocolError.
      if (rc != CURLE_OK) {
        std::string error = request->m_transfer->errorBuffer[0] ? request->m_transfer->errorBuffer : curl_easy_strerror(rc);
        End(*request, WebRequestResult::ConnectionError, error);
      } else if (request->m_responseCode >= 400) {
        End(*request, WebRequestResult::ProtocolError, "HTTP/1.1 " + std::to_string(request->m_responseCode));
      } else {
        if (DownloadHandler* h = request->downloadHandler.get()) {
          // Set first, so IsDone is already true inside Complete.
          h->MarkDone();
          if (!Guarded("Complete", [&] { h->Complete(); }) && request->m_transfer) {
            End(*request, WebRequestResult::DataProcessingError, "the download handler failed");
          }
        }
        if (request->m_transfer) End(*request, WebRequestResult::Success, "");
      }
    }
    // Iterates over a copy because a delivery can end requests or start new ones, which changes
    // m_running.
    std::vector<std::shared_ptr<WebRequest>> running = m_running;
    for (auto& r : running) progressed |= Deliver(*r, false);
    if (!progressed) break;
  }
  FinishEnded();
}

// Moving the transfer out first makes a second call do nothing. The queued operation holds the
// request, so it must be in m_ended before m_running lets go. The easy handle leaves the multi
// handle before t frees it on return.
void HttpClient::End(WebRequest& request, WebRequestResult result, std::string error) {
  std::unique_ptr<WebRequest::Transfer> t = std::move(request.m_transfer);
  if (!t) return;
  curl_multi_remove_handle(Multi(m_multi), t->easy);
  request.m_result = result;
  request.m_error = std::move(error);
  m_ended.push_back(t->operation);
  std::erase_if(m_running, [&](auto& r) { return r.get() == &request; });
}

void HttpClient::FinishEnded() {
  // Completion callbacks may end further requests, so each batch is swapped out and the loop runs
  // until none are left.
  while (!m_ended.empty()) {
    std::vector<std::shared_ptr<WebRequestAsyncOperation>> ended;
    ended.swap(m_ended);
    for (auto& op : ended) {
      try {
        op->Finish();
      } catch (...) {
        LogCaughtException(std::current_exception(), "WebRequestAsyncOperation.completed");
      }
    }
  }
}

// Pumps before testing, so a request that was already aborted still gets its completion raised
// here.
void HttpClient::WaitFor(const std::shared_ptr<WebRequest>& request) {
  if (!request || !request->IsSent()) return;
  for (;;) {
    Pump();
    if (request->IsDone()) break;
    // Wakes early on socket activity; the 100 ms limit lets the next pump handle timeouts too.
    Poll(100);
  }
}

void HttpClient::Poll(int milliseconds) {
  if (m_running.empty()) return;
  curl_multi_poll(Multi(m_multi), nullptr, 0, milliseconds, nullptr);
}

void HttpClient::OnDestroy() {
  std::vector<std::shared_ptr<WebRequest>> running;
  running.swap(m_running);
  for (auto& r : running) {
    // t lives to the end of this statement, so the handle is removed before the Transfer's
    // destructor cleans it up.
    if (auto t = std::move(r->m_transfer)) curl_multi_remove_handle(Multi(m_multi), t->easy);
    r->m_result = WebRequestResult::ConnectionError;
    r->m_error = "Request aborted";
  }
  m_ended.clear();
}

}  // namespace Platform
