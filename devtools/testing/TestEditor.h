#pragma once
// A protocol editor on 127.0.0.1 for tests: listens, accepts one client, reads and writes raw bytes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/testing/ReservedPort.h"

namespace testing_editor {

class TestEditor {
 public:
  // port 0 picks a free one.
  explicit TestEditor(uint16_t port = 0) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(m_listen, 4) != 0)
      throw std::runtime_error("test editor cannot listen on port " + std::to_string(port));
    socklen_t len = sizeof(a);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
  }
  ~TestEditor() {
    CloseClient();
    if (m_listen >= 0) ::close(m_listen);
  }
  uint16_t Port() const { return m_port; }

  // Waits for the client to connect; false when none came within the deadline.
  bool Accept(std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(deadline.count())) <= 0) return false;
    m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    return m_client >= 0;
  }
  // Reads exactly n bytes; fewer when the client closed or the deadline passed.
  std::vector<uint8_t> Read(size_t n, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    std::vector<uint8_t> out;
    auto end = std::chrono::steady_clock::now() + deadline;
    while (out.size() < n) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd p{m_client, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      uint8_t buf[4096];
      ssize_t got = ::recv(m_client, buf, std::min(sizeof(buf), n - out.size()), 0);
      if (got <= 0) break;
      out.insert(out.end(), buf, buf + got);
    }
    return out;
  }
  // True when nothing arrives within the wait (used after a refused send).
  bool Quiet(std::chrono::milliseconds wait = std::chrono::milliseconds(50)) {
    pollfd p{m_client, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(wait.count())) == 0;
  }
  void Send(const std::vector<uint8_t>& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
      ssize_t n = ::send(m_client, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("test editor send failed");
      off += static_cast<size_t>(n);
    }
  }
  void Send(const std::string& bytes) { Send(std::vector<uint8_t>(bytes.begin(), bytes.end())); }
  void CloseClient() {
    if (m_client >= 0) ::close(m_client);
    m_client = -1;
  }

  static std::vector<uint8_t> DataFrame(int32_t opcode, const std::string& json) {
    std::vector<uint8_t> f{'d'};
    auto put = [&f](int32_t v) {
      for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    put(static_cast<int32_t>(json.size()));
    put(opcode);
    f.insert(f.end(), json.begin(), json.end());
    return f;
  }

 private:
  int m_listen = -1;
  int m_client = -1;
  uint16_t m_port = 0;
};

// A loopback port that refuses connections for as long as this lives.
using RefusingPort = Platform::Testing::ReservedPort;

// Polls a condition until it holds or the deadline passes (for states another thread reaches).
template <class F>
bool WaitFor(F condition, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ::usleep(1000);
  }
  return true;
}

}  // namespace testing_editor
