#pragma once
// Test and benchmark helper: a loopback peer that echoes every byte back, on its own thread. Not part of
// the product.
#include <sys/socket.h>

#include <cstdint>
#include <thread>

#include "network/net/testing/LoopbackPeer.h"

namespace GameApp::Engine::Network::Testing {

class EchoPeer {
 public:
  EchoPeer() {
    m_Thread = std::thread([this] {
      if (!m_Peer.Accept(10000)) return;
      uint8_t chunk[65536];
      for (;;) {
        ssize_t n = ::recv(m_Peer.Fd(), chunk, sizeof chunk, 0);
        if (n <= 0) return;
        if (!m_Peer.Send(chunk, static_cast<size_t>(n))) return;
      }
    });
  }
  ~EchoPeer() {
    ::shutdown(m_Peer.ListenFd(), SHUT_RDWR);
    if (m_Peer.Fd() >= 0) ::shutdown(m_Peer.Fd(), SHUT_RDWR);
    m_Thread.join();
  }
  EchoPeer(const EchoPeer&) = delete;
  EchoPeer& operator=(const EchoPeer&) = delete;
  uint16_t Port() const { return m_Peer.Port(); }

 private:
  LoopbackPeer m_Peer;
  std::thread m_Thread;
};

}  // namespace GameApp::Engine::Network::Testing
