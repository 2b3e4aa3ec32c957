/*
 * Runs an asio loop on one thread that accepts local connections, reads a single HTTP request from
 * each, and then either answers it or hands the socket over to a WebSocket session. What sessions
 * do reaches other threads as events in a queue guarded by a mutex. Requests in the other
 * direction are posted to the loop, so sockets and session tables are touched by the server thread
 * alone and need no lock. Sessions own themselves: each pending operation's handler holds a
 * shared_ptr, and a session ends when no handler or table entry refers to it. Request answers are
 * computed by static functions that use only their arguments.
 */
#include "platform/script/DebugServer.h"

// clang-format off
#include <utility>  // before asio: its awaitable.hpp uses std::exchange without including it
// clang-format on

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace Platform::detail {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

class WsSession;
class HttpSession;

struct DebugServer::Impl {
  // Declared first so that it is destroyed last, after the acceptor and any sessions whose sockets
  // refer to it.
  asio::io_context ioc;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::thread thread;
  // Written by Start before the thread exists and only read afterwards, which is why target and
  // port need no lock.
  Target target;
  int port = -1;
  // Server thread only.
  std::map<int, std::shared_ptr<WsSession>> sessions;
  // Connections whose request is still being read, kept so Stop can abort them. The pointers are
  // weak so the set does not prolong a session's life, and owner_less orders them by owner, which
  // keeps lookups valid even after one expires.
  std::set<std::weak_ptr<HttpSession>, std::owner_less<std::weak_ptr<HttpSession>>> pending;
  int lastSession = 0;
  bool stopping = false;
  // Guarded by mutex.
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<Event> events;

  void Push(Event e) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back(std::move(e));
    }
    // Notified after the lock is released, so a woken waiter does not immediately block on the
    // mutex.
    cv.notify_all();
  }
  void Accept();
};

// One debugger connection after the upgrade. It enters the session table once the handshake
// succeeds and leaves it in Closed; its methods run on the server thread.
class WsSession : public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(tcp::socket socket, DebugServer::Impl* impl, int id) : m_ws(std::move(socket)), m_impl(impl), m_id(id) {}

  void Start(http::request<http::string_body> request) {
    m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    m_ws.read_message_max(64 * 1024 * 1024);
    m_ws.auto_fragment(false);
    // The handshake answers the request HttpSession has already read. If it fails, the session was
    // never registered, so neither an Open nor a Close event appears for its id.
    m_ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return;
      self->m_impl->sessions[self->m_id] = self;
      // Queued before the first Read, so a session's Open event precedes its messages.
      self->m_impl->Push({DebugServer::Event::Kind::Open, self->m_id, {}});
      self->Read();
    });
  }
  void Send(std::string text) {
    m_queue.push_back(std::move(text));
    // A WebSocket stream allows one write at a time, and the front of the queue is the one in
    // progress. Only a Send that finds the queue empty starts writing; with texts a, b and c sent
    // in a row, a starts at once and Write's handler moves on to b and then c.
    if (m_queue.size() == 1) Write();
  }
  // Drops the TCP connection without a WebSocket closing handshake. The pending read then
  // completes with an error, and that leads to Closed. Errors are ignored because the peer may
  // already be gone.
  void Abort() {
    beast::error_code ec;
    m_ws.next_layer().socket().shutdown(tcp::socket::shutdown_both, ec);
    m_ws.next_layer().socket().close(ec);
  }

 private:
  void Read() {
    m_ws.async_read(m_buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return self->Closed();
      self->m_impl->Push(
          {DebugServer::Event::Kind::Message, self->m_id, beast::buffers_to_string(self->m_buffer.data())});
      // The read appends to the buffer, so without this the next event would begin with the
      // previous message's text.
      self->m_buffer.consume(self->m_buffer.size());
      self->Read();
    });
  }
  void Write() {
    m_ws.text(true);
    m_ws.async_write(asio::buffer(m_queue.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
      if (ec) return self->Closed();
      self->m_queue.pop_front();
      if (!self->m_queue.empty()) self->Write();
    });
  }
  void Closed() {
    // A broken connection can fail both the read and the write; only the first failure may report
    // the Close event.
    if (m_closed) return;
    m_closed = true;
    m_queue.clear();
    m_impl->sessions.erase(m_id);
    if (!m_impl->stopping) m_impl->Push({DebugServer::Event::Kind::Close, m_id, {}});
  }

  websocket::stream<beast::tcp_stream> m_ws;
  DebugServer::Impl* m_impl;
  int m_id;
  beast::flat_buffer m_buffer;
  std::deque<std::string> m_queue;
  bool m_closed = false;
};

// One connection up to its answer. It serves a single request, then closes or gives its socket to
// a WsSession.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket socket, DebugServer::Impl* impl) : m_stream(std::move(socket)), m_impl(impl) {}

  void Start() {
    m_impl->pending.insert(weak_from_this());
    // Limits how long a client may take over its request. On expiry the read completes with an
    // error and OnRead lets the session go.
    m_stream.expires_after(std::chrono::seconds(30));
    http::async_read(m_stream, m_buffer, m_request,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }
  void Abort() {
    beast::error_code ec;
    m_stream.socket().close(ec);
  }

 private:
  void OnRead(beast::error_code ec) {
    m_impl->pending.erase(weak_from_this());
    // The two limit errors are answered with a fixed version, 11 for HTTP/1.1, since the request
    // was not read to its end. Other errors, such as a timeout or a closed socket, get no answer.
    if (ec == http::error::header_limit)
      return Respond(http::status::request_header_fields_too_large, "Request header too large\n", "text/plain", 11);
    if (ec == http::error::body_limit)
      return Respond(http::status::payload_too_large, "Request too large\n", "text/plain", 11);
    if (ec) return;
    const bool upgrade = websocket::is_upgrade(m_request);
    DebugServer::Reply reply =
        DebugServer::Answer(std::string(m_request.method_string()), std::string(m_request.target()),
                            std::string(m_request[http::field::host]), upgrade, m_impl->target, m_impl->port);
    if (reply.status == 101) {
      // The WebSocket stream sets its own timeouts, so the deadline for reading the request must
      // not carry over to the upgraded connection.
      m_stream.expires_never();
      auto ws = std::make_shared<WsSession>(m_stream.release_socket(), m_impl, ++m_impl->lastSession);
      ws->Start(std::move(m_request));
      return;
    }
    Respond(static_cast<http::status>(reply.status), std::move(reply.body), reply.contentType.c_str(),
            m_request.version());
  }
  void Respond(http::status status, std::string body, const char* type, unsigned version) {
    // Shared with the handler because async_write only refers to the message, which must outlive
    // this function.
    auto res = std::make_shared<http::response<http::string_body>>(status, version);
    res->set(http::field::content_type, type);
    res->keep_alive(false);
    res->body() = std::move(body);
    // Sets Content-Length from the body, so it has to follow the assignment of the body.
    res->prepare_payload();
    http::async_write(m_stream, *res, [self = shared_from_this(), res](beast::error_code, size_t) {
      beast::error_code ignored;
      self->m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    });
  }

  beast::tcp_stream m_stream;
  DebugServer::Impl* m_impl;
  beast::flat_buffer m_buffer;
  http::request<http::string_body> m_request;
};

void DebugServer::Impl::Accept() {
  acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;  // closed by Stop
    std::make_shared<HttpSession>(std::move(socket), this)->Start();
    // Each accept takes one connection, so the handler starts the next. Once Stop closes the
    // acceptor, the error path ends this chain and the loop can run out of work.
    Accept();
  });
}

DebugServer::DebugServer() : m_impl(std::make_unique<Impl>()) {}
DebugServer::~DebugServer() { Stop(); }

// Each socket step runs only if the one before succeeded, and the first error is reported as text.
// The acceptor stays local until all steps are done, so a failed Start leaves no socket open.
bool DebugServer::Start(int port, Target target, std::string& error) {
  if (port < 0 || port > 65535) {
    error = "invalid port";
    return false;
  }
  m_impl->target = std::move(target);
  beast::error_code ec;
  auto acceptor = std::make_unique<tcp::acceptor>(m_impl->ioc);
  tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<unsigned short>(port));
  acceptor->open(endpoint.protocol(), ec);
  if (!ec) acceptor->set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor->bind(endpoint, ec);
  if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // Asked from the socket because port 0 lets the system choose; the discovery documents must
  // advertise the real number.
  m_impl->port = acceptor->local_endpoint().port();
  m_impl->acceptor = std::move(acceptor);
  // Queued before the thread starts, because run() returns at once when there is no work.
  m_impl->Accept();
  m_impl->thread = std::thread([impl = m_impl.get()] { impl->ioc.run(); });
  return true;
}

// Returns immediately when the server never started or has already stopped. Otherwise the sockets
// are closed on their own thread and the caller waits for it to finish.
void DebugServer::Stop() {
  if (!m_impl->thread.joinable()) return;
  Impl* impl = m_impl.get();
  asio::post(impl->ioc, [impl] {
    impl->stopping = true;
    beast::error_code ec;
    impl->acceptor->close(ec);
    // A copy, because Closed removes entries from the table as sessions end.
    auto sessions = impl->sessions;
    for (auto& [id, s] : sessions) s->Abort();
    for (auto& weak : impl->pending)
      if (auto s = weak.lock()) s->Abort();
  });
  // The thread ends once every socket's pending operation has completed (aborted).
  impl->thread.join();
  // The server thread has ended by now, so its state can be cleared from the calling thread.
  impl->sessions.clear();
  impl->pending.clear();
  impl->acceptor.reset();
}

int DebugServer::Port() const { return m_impl->port; }

void DebugServer::Send(int session, std::string text) {
  Impl* impl = m_impl.get();
  // The lambda is mutable so the text can be moved on to the session; otherwise the capture would
  // be const and get copied.
  asio::post(impl->ioc, [impl, session, text = std::move(text)]() mutable {
    auto it = impl->sessions.find(session);
    if (it != impl->sessions.end()) it->second->Send(std::move(text));
  });
}

// Closing is asynchronous: the Close event follows when the aborted read completes. An unknown id
// is ignored.
void DebugServer::Close(int session) {
  Impl* impl = m_impl.get();
  asio::post(impl->ioc, [impl, session] {
    auto it = impl->sessions.find(session);
    if (it != impl->sessions.end()) it->second->Abort();
  });
}

std::vector<DebugServer::Event> DebugServer::TakeEvents() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return std::exchange(m_impl->events, {});
}

bool DebugServer::WaitForEvents(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(m_impl->mutex);
  // The predicate covers spurious wake-ups and returns at once if events are already queued. The
  // events stay queued for TakeEvents.
  return m_impl->cv.wait_for(lock, timeout, [&] { return !m_impl->events.empty(); });
}

DebugServer::Reply DebugServer::Answer(const std::string& method, const std::string& target, const std::string& host,
                                       bool upgrade, const Target& serving, int port) {
  Reply reply;
  // Checked before anything else, so a foreign Host is refused for upgrades as well as for
  // documents.
  if (!IsLocalHost(host)) {
    reply.status = 403;
    reply.body = "Host not allowed\n";
    return reply;
  }
  if (upgrade) {
    // The whole target must match: for the id abc, /abc is upgraded, while /abc?x gets the default
    // 404.
    if (target == "/" + serving.id)
      reply.status = 101;
    else
      reply.body = "No such target\n";
    return reply;
  }
  // An empty document means 404, whether the method is not GET, the path is unknown or the build
  // has no protocol text.
  std::string doc = method == "GET" ? DiscoveryDocument(target, serving, port) : std::string();
  if (doc.empty()) {
    reply.body = "Not found\n";
    return reply;
  }
  reply.status = 200;
  reply.body = std::move(doc);
  reply.contentType = "application/json; charset=UTF-8";
  return reply;
}

bool DebugServer::IsLocalHost(const std::string& hostHeader) {
  if (hostHeader.empty()) return true;  // HTTP/1.0 clients send none; browsers always do
  std::string host = hostHeader;
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  // A bracketed IPv6 host contains colons itself, so the port is looked for only after the closing
  // bracket.
  if (host[0] == '[') {
    size_t close = host.find(']');
    if (close == std::string::npos) return false;
    std::string rest = host.substr(close + 1);
    if (!rest.empty() && (rest[0] != ':' || rest.find_first_not_of("0123456789", 1) != std::string::npos)) return false;
    return host.substr(0, close + 1) == "[::1]";
  }
  size_t colon = host.find(':');
  std::string name = host.substr(0, colon);
  if (colon != std::string::npos) {
    std::string portText = host.substr(colon + 1);
    if (portText.empty() || portText.find_first_not_of("0123456789") != std::string::npos) return false;
  }
  // The whole name is compared, not a prefix, so localhost:9229 passes and localhost.example does
  // not. An unbracketed ::1 has already failed above, because the text after its first colon is
  // not all digits.
  return name == "127.0.0.1" || name == "localhost";
}

std::string DebugServer::DiscoveryDocument(const std::string& rawPath, const Target& target, int port) {
  // Query and trailing slashes are dropped, so /json/list/?t=1 is served as /json/list; a lone /
  // is kept.
  std::string path = rawPath.substr(0, rawPath.find('?'));
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::string address = "127.0.0.1:" + std::to_string(port);
  if (path == "/json" || path == "/json/list") {
    const std::string ws = address + "/" + target.id;
    return "[ {\n"
           "  \"description\": \"gamehost script environment\",\n"
           "  \"devtoolsFrontendUrl\": " +
           JsonString("devtools://devtools/bundled/js_app.html?experiments=true&v8only=true&ws=" + ws) +
           ",\n"
           "  \"devtoolsFrontendUrlCompat\": " +
           JsonString("devtools://devtools/bundled/inspector.html?experiments=true&v8only=true&ws=" + ws) +
           ",\n"
           "  \"faviconUrl\": \"\",\n"
           "  \"id\": " +
           JsonString(target.id) +
           ",\n"
           "  \"title\": " +
           JsonString(target.title) +
           ",\n"
           "  \"type\": \"node\",\n"
           "  \"url\": " +
           JsonString(target.url) +
           ",\n"
           "  \"webSocketDebuggerUrl\": " +
           JsonString("ws://" + ws) + "\n} ]\n";
  }
  if (path == "/json/version") {
    return "{\n  \"Browser\": " + JsonString(target.browser) + ",\n  \"Protocol-Version\": \"1.3\"\n}\n";
  }
  if (path == "/json/protocol") return std::string(target.protocol);
  return {};
}

}  // namespace Platform::detail
