/*
 * Wraps the POSIX calls for IPv4 TCP sockets and turns their results into a descriptor, a bool, an
 * errno number or a text. No state is kept between calls and no descriptor is closed here, so
 * closing stays with the caller. ConnectWithin starts a connect, waits in poll and lets
 * PendingError decide the outcome; ErrorName turns the resulting numbers into log text.
 */
#include "network/net/SocketUtil.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace GameApp::Engine::Network::SocketUtil {
namespace {

std::string Format(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &a.sin_addr, text, sizeof text)) return "";
  return std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
}

}  // namespace

// Setting close-on-exec in the call itself leaves no gap in which another thread's fork and exec
// could inherit the descriptor.
int CreateTcpSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP); }

bool SetNonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL, 0);
  // F_SETFL replaces the whole set of status flags, so the ones just read are passed back with the
  // new one.
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool SetNoDelay(int fd) {
  int one = 1;
  return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0;
}

bool MakeAddress(const std::string& ip, uint16_t port, sockaddr_in* addr) {
  *addr = sockaddr_in{};
  addr->sin_family = AF_INET;
  addr->sin_port = htons(port);
  // inet_pton gives 0 for malformed text, so only 1 counts; the family and port are already filled
  // in when this fails.
  return ::inet_pton(AF_INET, ip.c_str(), &addr->sin_addr) == 1;
}

std::string LocalEndPoint(int fd) {
  if (fd < 0) return "";
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return "";
  if (a.sin_port == 0) return "";  // not bound yet
  return Format(a);
}

std::string RemoteEndPoint(int fd) {
  if (fd < 0) return "";
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return "";
  return Format(a);
}

int ConnectWithin(int fd, const sockaddr_in& addr, int timeoutMs, int wakeFd) {
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  } while (rc < 0 && errno == EINTR);
  if (rc == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  // Fixed once, so a poll interrupted by a signal resumes with the time left, not the full
  // timeout.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int wait = -1;
    if (timeoutMs >= 0) {
      // Rounded up: 0.4 ms left becomes a 1 ms wait, where rounding down would report a timeout
      // too early.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return ETIMEDOUT;
      wait = static_cast<int>(left.count());
    }
    pollfd p[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
    int n = ::poll(p, wakeFd >= 0 ? 2 : 1, wait);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Checked before the socket, so a wake-up wins even when the connect finished in the same
    // poll.
    if (wakeFd >= 0 && (p[1].revents & POLLIN)) return ECANCELED;
    if (p[0].revents) {
      // A failed connect also makes the socket ready, so readiness alone proves nothing. Reading
      // SO_ERROR clears it, hence the single read kept in a local.
      const int err = PendingError(fd);
      if (err != 0) return err;
      if (p[0].revents & POLLOUT) return 0;
      return ECONNREFUSED;  // hang-up without an error code
    }
  }
}

bool SendAll(int fd, const uint8_t* data, size_t n, int& error) {
  while (n > 0) {
    ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
    if (sent < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    // A send may take only part: with 1000 bytes left and 400 taken, the next round starts 400
    // further on with 600 to go.
    data += sent;
    n -= static_cast<size_t>(sent);
  }
  return true;
}

int ReadyNow(int fd, short events) {
  pollfd p{fd, events, 0};
  int n;
  do {
    n = ::poll(&p, 1, 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return -1;
  // May hold POLLERR or POLLHUP though the caller did not ask for them; poll reports these
  // regardless.
  return n == 0 ? 0 : p.revents;
}

int PendingError(int fd) {
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
  return err;
}

std::string ErrorName(int err) {
  switch (err) {
    case 0: return "Success";
    case EAGAIN: return "WouldBlock";
    case EINPROGRESS: return "InProgress";
    case EALREADY: return "AlreadyInProgress";
    case ECONNREFUSED: return "ConnectionRefused";
    case ECONNRESET: return "ConnectionReset";
    case ECONNABORTED: return "ConnectionAborted";
    case ETIMEDOUT: return "TimedOut";
    case EHOSTUNREACH: return "HostUnreachable";
    case ENETUNREACH: return "NetworkUnreachable";
    case ENETDOWN: return "NetworkDown";
    case EADDRNOTAVAIL: return "AddressNotAvailable";
    case EADDRINUSE: return "AddressAlreadyInUse";
    case EAFNOSUPPORT: return "AddressFamilyNotSupported";
    case EACCES: return "AccessDenied";
    case EISCONN: return "IsConnected";
    case ENOTCONN: return "NotConnected";
    case EPIPE: return "Shutdown";
    case EMFILE:
    case ENFILE: return "TooManyOpenSockets";
    case ENOBUFS: return "NoBufferSpaceAvailable";
    case EINVAL: return "InvalidArgument";
    case EBADF:
    case ENOTSOCK: return "NotSocket";
    case EINTR: return "Interrupted";
    default: return "SocketError(" + std::to_string(err) + ")";
  }
}

}  // namespace GameApp::Engine::Network::SocketUtil
