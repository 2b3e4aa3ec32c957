#pragma once
// The engine's HTTP client: libcurl's multi interface, pumped once per frame on the main thread. Main
// thread only.
//
// Lives as a component on a scene object "HttpClient" kept across scene loads, made by the first
// request of an engine; its per-frame step runs Pump. A pump drives every transfer without blocking,
// then delivers what has arrived: for each response first its status and headers, then the body in
// chunks (never empty, at most the handler's chunk limit), then the completion of the requests that
// ended, each raising its operation's event and completing its task. Bytes that wait for delivery are
// bounded per transfer (the transfer pauses while 4 MiB are waiting), so a fast server cannot fill
// memory between frames. When the component goes (engine shutdown), running requests are aborted
// without callbacks.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/http/WebRequest.h"

namespace Platform {

class HttpClient : public Behaviour {
 public:
  HttpClient();
  ~HttpClient() override;

  // The client of the current engine, made when missing. Throws std::logic_error without an engine.
  static HttpClient& Get();
  // The client if it exists (never makes one).
  static HttpClient* Find();

  // One round of transfers and deliveries (the per-frame step).
  void Pump();
  // Pumps, waiting on the sockets between rounds, until `request` has ended (its completion has fired).
  void WaitFor(const std::shared_ptr<WebRequest>& request);
  // Waits up to `milliseconds` for socket activity of a running transfer (returns at once when none runs).
  void Poll(int milliseconds);
  size_t RunningCount() const { return m_running.size(); }

 protected:
  void Update() override { Pump(); }
  void OnDestroy() override;

 private:
  friend class WebRequest;
  void Start(const std::shared_ptr<WebRequest>& request, const std::shared_ptr<WebRequestAsyncOperation>& op);
  // Ends a running request now (its completion fires in the next pump).
  void End(WebRequest& request, WebRequestResult result, std::string error);
  bool Deliver(WebRequest& request, bool finished);
  void FinishEnded();
  void* m_multi = nullptr;  // CURLM*
  std::vector<std::shared_ptr<WebRequest>> m_running;
  std::vector<std::shared_ptr<WebRequestAsyncOperation>> m_ended;  // completions to raise
};

}  // namespace Platform
