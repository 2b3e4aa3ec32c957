#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>

#include "network/net/NetworkCommands_MainThread.h"
#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/TCPNetworkStream_NetworkThread.h"
#include "network/net/SocketUtil.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::Network {

using TCPStream = NetworkMgr_NetworkThread::TCPNetworkStream_NetworkThread;

namespace {

void PostMain(CommandPtr cmd) { NetworkMgr_MainThread::Inst().AddCommand(std::move(cmd)); }

[[noreturn]] void ThrowSocketError(const char* what, int err) {
  throw std::system_error(err, std::generic_category(), std::string(what) + " " + SocketUtil::ErrorName(err));
}

}  // namespace

TCPStream::TCPNetworkStream_NetworkThread(int32_t streamId, std::shared_ptr<INetworkStreamParser_NetworkThread> parser,
                                          NetworkMgr_NetworkThread& owner)
    : m_StreamId(streamId),
      m_Parser(std::move(parser)),
      m_Owner(owner),
      m_RecvBuffer(Common::CBuffer::DEFAULT_BUFFER_SIZE, Common::CBuffer::MAX_BUFFER_SIZE + 1) {}

TCPStream::~TCPNetworkStream_NetworkThread() {
  // A stream forgotten without Destroy (the table dropped it) still closes its socket and gives its
  // queued buffers back.
  int fd = m_Socket.exchange(-1);
  if (fd >= 0) ::close(fd);
}

void TCPStream::Connect(const std::string& ip, uint16_t port) {
  if (m_Destroyed) return;
  bool connected = false;
  int fd = m_Socket.load();
  if (fd < 0) {
    fd = SocketUtil::CreateTcpSocket();
    if (fd < 0) {
      Platform::Log::Error("socket error: " + SocketUtil::ErrorName(errno));
    } else {
      m_Socket.store(fd);
    }
  }
  sockaddr_in addr{};
  if (fd >= 0 && !SocketUtil::MakeAddress(ip, port, &addr)) {
    Platform::Log::Error("socket error: AddressNotValid " + ip);
  } else if (fd >= 0) {
    // Non-blocking from the start: the connect completes (or fails) within the readiness wait below.
    SocketUtil::SetNonBlocking(fd);
    SocketUtil::SetNoDelay(fd);
    if (int bytes = NetworkMgr_NetworkThread::SocketSendBufferBytes.load(); bytes > 0)
      ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(NetworkMgr_NetworkThread::ConnectWaitMs.load());
    int rc;
    do {
      rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (rc < 0 && errno == EINTR);
    if (rc == 0) {
      connected = true;
    } else if (errno != EINPROGRESS) {
      Platform::Log::Error("socket error: " + SocketUtil::ErrorName(errno));
    } else {
      // The outcome is settled when the socket turns writable (SO_ERROR tells success from refusal);
      // a failure is reported when the whole wait has run out, as the engine's socket layer does.
      // Clear() ends the wait early through the wake-up descriptor.
      bool settled = false;
      for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || m_Owner.m_Stop.load()) break;
        pollfd p[2] = {{m_Owner.m_WakeFd, POLLIN, 0}, {settled ? -1 : fd, POLLOUT, 0}};
        int n = ::poll(p, 2, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (p[0].revents & POLLIN) {
          uint64_t drained;
          while (::read(m_Owner.m_WakeFd, &drained, sizeof drained) > 0) {
          }
        }
        if (!settled && p[1].revents) {
          if (SocketUtil::PendingError(fd) == 0 && (p[1].revents & POLLOUT)) {
            connected = true;
            break;
          }
          settled = true;  // refused or reset: wait out the rest
        }
      }
    }
  }
  if (!connected) {
    if (m_Owner.m_Stop.load()) {
      // Clear() forgets the streams without an event, this one too.
      Destroy();
      return;
    }
    Platform::Log::Error("[TCPNetworkStream] stream " + std::to_string(m_StreamId) + ": connect to " + ip + ":" +
                         std::to_string(port) + " failed");
    PostLost();
    Destroy();
  }
}

void TCPStream::Send(Common::CBufferPtr data) {
  if (!data) return;
  const bool queued = m_Connected && !m_SendClosed && !m_Destroyed;
  if (queued)
    m_SendList.Append(data->ReadPtr(), static_cast<size_t>(std::max(0, data->DataLength())),
                      m_EnableEncrypt ? &m_WriteCipher : nullptr);
  Common::CBufferMgr::Inst().ReleaseSentBuffer(data);
  const size_t limit = static_cast<size_t>(std::max(0, NetworkMgr_NetworkThread::MaxQueuedSendBytes.load()));
  if (queued && m_SendList.Bytes() > limit)
    Drop(std::to_string(m_SendList.Bytes()) + " bytes wait to be sent, more than the limit of " +
         std::to_string(limit) + " (the peer does not read)");
}

void TCPStream::ShutSocketSend() {
  if (m_SocketSendShut) return;
  m_SocketSendShut = true;
  int fd = m_Socket.load();
  if (fd >= 0) ::shutdown(fd, SHUT_WR);
}

void TCPStream::Shutdown() {
  if (m_SendClosed) return;
  m_SendClosed = true;
  // Bytes already queued go out first; OnWrite shuts the socket's sending side once they are gone.
  if (m_SendList.Empty()) ShutSocketSend();
  TryDestroy();
}

void TCPStream::CloseRecv() {
  if (m_RecvClosed) return;
  m_RecvClosed = true;
  int fd = m_Socket.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RD);
  TryDestroy();
}

void TCPStream::DropSend(bool) { throw std::logic_error("not implement DropSend"); }

void TCPStream::SetNetworkEncryptCipher(uint8_t cipher) {
  if (m_EnableEncrypt || m_Destroyed) return;
  m_ReadCipher = cipher;
  m_WriteCipher = cipher;
  m_EnableEncrypt = true;
  m_SendList.ScrambleUnstarted(m_WriteCipher);
  const int32_t unread = m_RecvBuffer.DataLength();
  if (unread <= 0) return;
  m_RecvBuffer.Decrypt(unread, m_ReadCipher);
  // The bytes behind the handshake are parsed now: the server may send a message behind it and then
  // wait for an answer, so they must not wait for more bytes to arrive.
  try {
    ParseAndPost();
  } catch (const std::exception& e) {
    PollError(e.what());
  }
}

std::string TCPStream::GetLocalEndPointStr() const { return SocketUtil::LocalEndPoint(m_Socket.load()); }

std::string TCPStream::GetRemoteEndPointStr() const { return SocketUtil::RemoteEndPoint(m_Socket.load()); }

int TCPStream::WaitDescriptor(short* events) const {
  *events = 0;
  if (m_Destroyed) return -1;
  if (m_Connected && !m_RecvClosed) *events |= POLLIN;
  if (NeedCheckWrite()) *events |= POLLOUT;
  return m_Socket.load();
}

bool TCPStream::NeedCheckRead() {
  if (!m_Connected || m_RecvClosed) return false;
  if (m_RecvBuffer.ReserveRecvRoom(1) > 0) return true;
  // The buffer is full and holds no complete message: this stream cannot progress.
  DropFull();
  return false;
}

void TCPStream::DropFull() {
  Drop("the receive buffer is full: " + std::to_string(m_RecvBuffer.DataLength()) +
       " unread bytes hold no complete message");
}

void TCPStream::Drop(const std::string& why) {
  Platform::Log::Error("[TCPNetworkStream] stream " + std::to_string(m_StreamId) + " dropped: " + why);
  OnError();
}

void TCPStream::PollError(const char* what) {
  Platform::Log::Error(std::string("********* get error in TCPNetworkStream poll,errmsg:") + what);
  OnError();
}

bool TCPStream::Poll() {
  if (m_Destroyed) return false;
  bool activity = false;
  try {
    const int fd = m_Socket.load();
    const bool wantRead = NeedCheckRead();
    if (m_Destroyed) return true;  // the receive buffer was full
    const bool wantWrite = NeedCheckWrite();
    short events = static_cast<short>((wantRead ? POLLIN : 0) | (wantWrite ? POLLOUT : 0));
    if (!events) return false;  // half-closed and idle: nothing to watch
    const int ready = SocketUtil::ReadyNow(fd, events);
    if (ready < 0) ThrowSocketError("poll", errno);
    // Before the first writable poll has confirmed the connection, an error condition is a failed
    // connect, also when the socket reports itself writable in the same poll.
    if (NeedCheckError() && (ready & (POLLERR | POLLHUP))) {
      Platform::Log::Error("[TCPNetworkStream] stream " + std::to_string(m_StreamId) + ": connect failed: " +
                           SocketUtil::ErrorName(SocketUtil::PendingError(fd)));
      OnError();
      return true;
    }
    if (wantRead && (ready & (POLLIN | POLLHUP | POLLERR))) {
      activity = true;
      OnRead();
      if (m_Destroyed) return true;
    }
    if (wantWrite && (ready & (POLLOUT | POLLERR | POLLHUP))) {
      activity = true;
      OnWrite();
      if (m_Destroyed) return true;
    }
  } catch (const std::exception& e) {
    PollError(e.what());
  }
  return activity;
}

void TCPStream::OnRead() {
  const int fd = m_Socket.load();
  int waiting = 0;
  if (::ioctl(fd, FIONREAD, &waiting) != 0) waiting = 0;
  const int32_t room = m_RecvBuffer.ReserveRecvRoom(waiting > 0 ? waiting : 1);
  if (room <= 0) {
    DropFull();
    return;
  }
  ssize_t n;
  do {
    n = ::recv(fd, m_RecvBuffer.WritePtr(), static_cast<size_t>(room), 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) return;
    ThrowSocketError("recv", errno);
  }
  if (n == 0) {
    // The peer closed: report it once, then let the stream go (a stream nobody will shut would keep
    // its socket open until the loop ends). Queued sends get one last chance to go out.
    m_RecvClosed = true;
    ::shutdown(fd, SHUT_RD);
    Platform::Log::Info("[TCPNetworkStream] stream " + std::to_string(m_StreamId) + ": the peer closed the connection");
    PostLost();
    CloseForExit();
    return;
  }
  m_RecvBuffer.moveWriteIndex(static_cast<int32_t>(n));
  if (m_EnableEncrypt) m_RecvBuffer.Decrypt(static_cast<int32_t>(n), m_ReadCipher);
  ParseAndPost();
}

void TCPStream::ParseAndPost() {
  if (!m_Parser) return;
  std::optional<NetworkMessageList> messages = m_Parser->RPCParser(m_RecvBuffer);
  if (!messages) {
    Drop("its bytes cannot be parsed");
    return;
  }
  if (!messages->empty()) PostMain(std::make_unique<OnDataReceived_MainThread>(m_StreamId, std::move(*messages), m_Parser));
}

void TCPStream::WriteQueued() {
  const int fd = m_Socket.load();
  while (!m_SendList.Empty()) {
    ssize_t n;
    do {
      n = ::send(fd, m_SendList.Data(), m_SendList.Bytes(), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;  // the rest goes out in a later pass
      ThrowSocketError("send", errno);
    }
    m_SendList.Consume(static_cast<size_t>(n));
    if (n == 0) return;
  }
}

void TCPStream::OnWrite() {
  if (!m_Connected) {
    m_Connected = true;
    PostMain(std::make_unique<OnConnected_MainThread>(m_StreamId));
    return;
  }
  WriteQueued();
  if (m_SendClosed && m_SendList.Empty()) ShutSocketSend();
  TryDestroy();
}

void TCPStream::PostLost() {
  if (m_LostPosted) return;
  m_LostPosted = true;
  if (m_Connected)
    PostMain(std::make_unique<OnDisconnected_MainThread>(m_StreamId));
  else
    PostMain(std::make_unique<OnConnectFailed_MainThread>(m_StreamId));
}

void TCPStream::OnError() {
  PostLost();
  Destroy();
}

void TCPStream::TryDestroy() {
  if (m_SendClosed && m_RecvClosed && m_SendList.Empty()) Destroy();
}

void TCPStream::CloseForExit() {
  if (m_Destroyed) return;
  m_SendClosed = true;
  if (m_Connected && !m_SendList.Empty()) {
    try {
      WriteQueued();
    } catch (const std::exception&) {
      // The socket is going anyway; what could not be written is given back below.
    }
  }
  ShutSocketSend();
  Destroy();
}

void TCPStream::Destroy() {
  if (m_Destroyed) return;
  m_SendClosed = true;
  m_RecvClosed = true;
  // Out of the table first: a main-thread endpoint read (under the table lock) never meets a closed socket.
  m_Owner.RemoveNetworkStream(*this);
  int fd = m_Socket.exchange(-1);
  if (fd >= 0) ::close(fd);
  m_SendList.Clear();
  m_Destroyed = true;
}

}  // namespace GameApp::Engine::Network
