#pragma once
// Thin helpers over POSIX TCP sockets (IPv4). Thread-compatible: each descriptor belongs to one thread.
#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace GameApp::Engine::Network::SocketUtil {

// A new IPv4 TCP socket with close-on-exec, or -1 with errno set.
int CreateTcpSocket();
bool SetNonBlocking(int fd);
// Sends each write at once (every write is a whole message; coalescing would only add latency).
bool SetNoDelay(int fd);
// Fills `addr` from a dotted-decimal IPv4 text and a port; false when the text is not an address.
bool MakeAddress(const std::string& ip, uint16_t port, sockaddr_in* addr);
// "a.b.c.d:port", or "" when the socket has no such endpoint (not bound, not connected, closed).
std::string LocalEndPoint(int fd);
std::string RemoteEndPoint(int fd);
// poll() of one descriptor with a zero timeout: the returned events, 0 when none, -1 on failure.
int ReadyNow(int fd, short events);
// Pending socket error (SO_ERROR), 0 when none.
int PendingError(int fd);
// Connects the non-blocking socket `fd` to `addr`, waiting up to `timeoutMs` (-1: no limit) for the
// outcome. Returns 0 once connected, else the error: the socket's (ECONNREFUSED, ...), ETIMEDOUT when the
// wait ran out, ECANCELED when `wakeFd` (-1: none) became readable first (it is not drained).
int ConnectWithin(int fd, const sockaddr_in& addr, int timeoutMs, int wakeFd);
// Sends all `n` bytes on a blocking socket (MSG_NOSIGNAL); false with `error` set when a send fails.
bool SendAll(int fd, const uint8_t* data, size_t n, int& error);
// The socket error's name ("ConnectionRefused", "TimedOut", ...), as the engine's socket layer names it.
std::string ErrorName(int err);

}  // namespace GameApp::Engine::Network::SocketUtil
