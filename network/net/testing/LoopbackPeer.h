#pragma once
// Test and benchmark helpers: a blocking TCP peer on 127.0.0.1, and a pump that runs the main-thread
// queue until a condition holds. Not part of the product.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "network/net/NetworkMgr_MainThread.h"

namespace GameApp::Engine::Network::Testing {

// Runs the main-thread queue until `done` holds or `timeoutMs` passed; returns `done()`.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    NetworkMgr_MainThread::Inst().Loop();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Runs the main-thread queue for `ms` milliseconds (to see that nothing more arrives).
inline void PumpFor(int ms) {
  PumpUntil([] { return false; }, ms);
}

class LoopbackPeer {
 public:
  // A receive buffer set here (before listen) is inherited by the accepted socket with a fitting window.
  explicit LoopbackPeer(int backlog = 8, int recvBufferBytes = 0) {
    m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (recvBufferBytes > 0) ::setsockopt(m_Listen, SOL_SOCKET, SO_RCVBUF, &recvBufferBytes, sizeof recvBufferBytes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_Listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_Listen, backlog);
    socklen_t len = sizeof a;
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_Port = ntohs(a.sin_port);
  }
  ~LoopbackPeer() {
    Close();
    if (m_Listen >= 0) ::close(m_Listen);
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  uint16_t Port() const { return m_Port; }
  int ListenFd() const { return m_Listen; }
  int Fd() const { return m_Fd; }

  // Accepts one client (closing an earlier one); false on timeout.
  bool Accept(int timeoutMs = 5000) {
    pollfd p{m_Listen, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    Close();
    m_Fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (m_Fd >= 0) {
      int one = 1;
      ::setsockopt(m_Fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return m_Fd >= 0;
  }
  void SetRecvBuffer(int bytes) { ::setsockopt(m_Fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes); }

  bool Send(const std::vector<uint8_t>& bytes) { return Send(bytes.data(), bytes.size()); }
  bool Send(const uint8_t* bytes, size_t n) {
    size_t done = 0;
    while (done < n) {
      ssize_t k = ::send(m_Fd, bytes + done, n - done, MSG_NOSIGNAL);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) return false;
      done += static_cast<size_t>(k);
    }
    return true;
  }
  // Reads exactly n bytes (or fewer when the peer closes or the time runs out).
  std::vector<uint8_t> Recv(size_t n, int timeoutMs = 5000) {
    std::vector<uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < n) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{m_Fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      uint8_t chunk[65536];
      ssize_t k = ::recv(m_Fd, chunk, std::min(sizeof chunk, n - out.size()), 0);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) break;
      out.insert(out.end(), chunk, chunk + k);
    }
    return out;
  }
  // True when the client closed its sending side (recv gives 0) within the time.
  bool WaitEof(int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{m_Fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      uint8_t chunk[4096];
      ssize_t k = ::recv(m_Fd, chunk, sizeof chunk, 0);
      if (k == 0) return true;
      if (k < 0 && errno != EINTR) return false;
    }
  }
  void ShutdownWrite() { ::shutdown(m_Fd, SHUT_WR); }
  void Close() {
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
  }
  // Closes with a reset instead of a FIN.
  void Reset() {
    linger l{1, 0};
    ::setsockopt(m_Fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    Close();
  }

 private:
  int m_Listen = -1;
  int m_Fd = -1;
  uint16_t m_Port = 0;
};

}  // namespace GameApp::Engine::Network::Testing
