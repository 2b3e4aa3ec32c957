#pragma once
// Test and benchmark helper: a loopback port held for the object's lifetime by a bound socket that never
// listens. A port picked, closed and used later is not safe under parallel tests: another test's server
// or client can take it in between (a "refused" connect then reaches someone else's server).
// Thread-safe: the object is immutable once built.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace Platform::Testing {

class ReservedPort {
 public:
  enum class Use {
    Refused,      // connects are refused; nothing else can bind the port
    ForListener,  // one server that sets SO_REUSEADDR (a child process's) may still bind and listen on it
  };

  explicit ReservedPort(Use use = Use::Refused) {
    m_Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Fd < 0) throw std::runtime_error("ReservedPort: no socket");
    if (use == Use::ForListener) {
      int one = 1;
      ::setsockopt(m_Fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(m_Fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      ::close(m_Fd);
      throw std::runtime_error("ReservedPort: bind failed");
    }
    m_Port = ntohs(a.sin_port);
  }
  ~ReservedPort() { ::close(m_Fd); }
  ReservedPort(const ReservedPort&) = delete;
  ReservedPort& operator=(const ReservedPort&) = delete;

  uint16_t Port() const { return m_Port; }

 private:
  int m_Fd = -1;
  uint16_t m_Port = 0;
};

}  // namespace Platform::Testing
