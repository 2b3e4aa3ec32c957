#pragma once
// The two TCP ends of the screen mirror, each with its own thread.
//
// MirrorTcpClient (the sender's link): resolves and connects (IPv4, no send delay) on its thread,
// reports the outcome once, then writes the queued frames whole and in order. The queue is bounded:
// past `maxQueuedShots` droppable frames (screenshots) waiting, the oldest waiting screenshot is
// dropped, so a slow link shows the newest frames; other frames are never dropped.
//
// MirrorTcpServer (the viewer's listener): binds and listens at once (errors reach the caller), then
// on its thread accepts one sender (or one after another, `acceptMany`), reports it, and reads its
// byte stream into messages.
//
// Thread-safe: every public member may be called from any thread, except that Close/Stop must not be
// called from the object's own handlers. Close/Stop wake the thread, shut the socket down, join the
// thread and only then close the descriptors. Sends use MSG_NOSIGNAL: a dropped peer is an error,
// never a signal.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devtools/MirrorFrame.h"

namespace QX::Game::Tool {

// "a.b.c.d" of a socket's local or remote IPv4 address; empty when unknown.
std::string SocketLocalAddress(int fd);
std::string SocketRemoteAddress(int fd);

class MirrorTcpClient {
 public:
  // Runs on the client's thread, once: ok with the remote address in dotted form, or not ok with a
  // one-line reason. Frames sent from inside the handler are queued in order.
  using ConnectHandler = std::function<void(bool ok, const std::string& detail)>;

  explicit MirrorTcpClient(size_t maxQueuedShots = 2);
  ~MirrorTcpClient();  // Close()
  MirrorTcpClient(const MirrorTcpClient&) = delete;
  MirrorTcpClient& operator=(const MirrorTcpClient&) = delete;

  // Starts the thread; a second call is refused (std::logic_error).
  void BeginConnect(std::string host, int port, ConnectHandler onConnected);
  // Connected and the link has not failed.
  bool Connected() const { return m_connected.load(); }
  // Queues a frame when connected (nothing otherwise); returns whether it was queued.
  bool Send(std::vector<uint8_t> frame, bool droppable);
  void Close();

  // Frames dropped from the queue so far, and frames written.
  int64_t DroppedFrames() const { return m_dropped.load(); }
  int64_t SentFrames() const { return m_sent.load(); }

 private:
  void Run(std::string host, int port, ConnectHandler onConnected);
  struct Queued {
    std::vector<uint8_t> bytes;
    bool droppable;
  };

  const size_t m_maxQueuedShots;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Queued> m_queue;
  bool m_stop = false;
  std::atomic<bool> m_connected{false};
  std::atomic<int> m_fd{-1};
  int m_wakeFd = -1;
  std::atomic<int64_t> m_dropped{0}, m_sent{0};
  std::thread m_thread;
};

class MirrorTcpServer {
 public:
  // On the server's thread: a sender was accepted; `localAddress` is this end's address on it.
  using AcceptHandler = std::function<void(const std::string& localAddress, const std::string& remoteAddress)>;
  // On the server's thread: one complete message (id and payload).
  using MessageHandler = std::function<void(std::vector<uint8_t>&& message)>;
  // On the server's thread: the sender's stream ended; `reason` is empty for a clean close.
  using EndHandler = std::function<void(const std::string& reason)>;

  struct Options {
    std::string bindAddress = "0.0.0.0";  // an IPv4 address in dotted form
    int port = 0;                          // 0: any free port (read Port())
    bool acceptMany = false;               // after a sender ends, accept the next
    int32_t maxFrameLength = MirrorFrame::kMaxLength;
    size_t readChunk = 65500;
  };

  MirrorTcpServer() = default;
  ~MirrorTcpServer();  // Stop()
  MirrorTcpServer(const MirrorTcpServer&) = delete;
  MirrorTcpServer& operator=(const MirrorTcpServer&) = delete;

  // Binds and listens (backlog 1) now; throws std::system_error when the address cannot be opened
  // and std::invalid_argument for a bad address or port. Then starts the thread. A second call is
  // refused (std::logic_error).
  void Start(const Options& options, AcceptHandler onAccepted, MessageHandler onMessage, EndHandler onEnded);
  // The bound port (after Start).
  int Port() const { return m_port; }
  bool Listening() const { return m_listenFd >= 0; }
  bool ClientConnected() const { return m_clientFd.load() >= 0; }
  void Stop();

 private:
  void Run(Options options, AcceptHandler onAccepted, MessageHandler onMessage, EndHandler onEnded);

  int m_listenFd = -1;
  int m_wakeFd = -1;
  int m_port = 0;
  std::mutex m_clientMutex;  // Stop's shutdown never meets the thread's close of the same descriptor
  std::atomic<int> m_clientFd{-1};
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// The viewer's locked list of received messages. Bounded: past `maxShots` screenshots waiting, the
// oldest waiting screenshot is dropped; other messages are kept. Thread-safe.
class MirrorInbox {
 public:
  explicit MirrorInbox(size_t maxShots = 2) : m_maxShots(maxShots) {}
  void Push(std::vector<uint8_t>&& message);
  // Every waiting message, in arrival order.
  std::vector<std::vector<uint8_t>> TakeAll();
  int64_t Dropped() const;

 private:
  mutable std::mutex m_mutex;
  std::deque<std::vector<uint8_t>> m_messages;
  size_t m_maxShots;
  int64_t m_dropped = 0;
};

// Texts one thread hands to another (the mirror's event texts). Thread-safe.
class MirrorEventList {
 public:
  void Add(std::string text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts.push_back(std::move(text));
  }
  std::vector<std::string> TakeAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_texts, {});
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_texts;
};

}  // namespace QX::Game::Tool
