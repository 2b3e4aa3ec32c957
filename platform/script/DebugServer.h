#pragma once
// The debugger's endpoint: HTTP and WebSocket on 127.0.0.1, serving the DevTools discovery documents
// (/json, /json/list, /json/version, /json/protocol) and one WebSocket per debugger session at the
// advertised path. Messages of any size go out as one frame each (no fragmentation: common clients
// fail on very long fragmented messages); a request over the parser's limits is answered 431 (its
// header) or 413 (its body) before the connection closes.
// Thread-safe: Start, Stop, Send, TakeEvents and WaitForEvents may be called from any thread; the
// sockets live on the server's own thread. Requests whose Host header names anything but this machine
// (127.0.0.1, localhost, [::1]) are refused, so a web page cannot reach the debugger through DNS
// rebinding.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::detail {

class DebugServer {
 public:
  struct Event {
    enum class Kind { Open, Message, Close };
    Kind kind;
    int session;
    std::string text;  // messages: the frame's UTF-8 text
  };
  struct Target {
    std::string id;     // the WebSocket path is "/" + id
    std::string title;  // shown by DevTools
    std::string url;
    std::string browser;  // /json/version's "Browser"
    // /json/protocol: the protocol description (static text), empty when the build has none.
    std::string_view protocol;
  };

  DebugServer();
  ~DebugServer();
  DebugServer(const DebugServer&) = delete;
  DebugServer& operator=(const DebugServer&) = delete;

  // Binds 127.0.0.1:port (0: any free port) and starts the server thread.
  bool Start(int port, Target target, std::string& error);
  void Stop();
  int Port() const;

  // Queues a text frame for a session; frames of a closed session are dropped.
  void Send(int session, std::string text);
  void Close(int session);
  std::vector<Event> TakeEvents();
  // Blocks until an event is queued or the timeout passes; true when events are waiting.
  bool WaitForEvents(std::chrono::milliseconds timeout);

  // What the server answers to one request: a status and body, or (status 101) a WebSocket upgrade.
  struct Reply {
    int status = 404;
    std::string body;
    std::string contentType = "text/plain";
  };
  static Reply Answer(const std::string& method, const std::string& target, const std::string& host, bool upgrade,
                      const Target& serving, int port);
  // The discovery document for a GET of `path`, or "" when the path is not one of them.
  static std::string DiscoveryDocument(const std::string& path, const Target& target, int port);
  // Whether a Host header value names this machine.
  static bool IsLocalHost(const std::string& host);

  struct Impl;  // the server thread's state (DebugServer.cpp)

 private:
  std::unique_ptr<Impl> m_impl;
};

}  // namespace Platform::detail
