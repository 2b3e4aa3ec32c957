#include "devtools/MirrorSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace QX::Game::Tool {
namespace {

std::string Dotted(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &a.sin_addr, text, sizeof text)) return {};
  return text;
}

std::string ErrorText(int err) { return std::system_category().message(err); }

int MakeWakeFd() {
  const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) throw std::system_error(errno, std::system_category(), "mirror: eventfd");
  return fd;
}

void Wake(int fd) {
  if (fd < 0) return;
  const uint64_t one = 1;
  while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

// Waits until `fd` is ready for `events` or the wake descriptor fires; false on wake or failure.
bool WaitReady(int fd, short events, int wakeFd) {
  pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
  while (true) {
    const int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (fds[1].revents) return false;
    if (fds[0].revents) return true;
  }
}

bool IsScreenShot(const std::vector<uint8_t>& message) {
  return message.size() >= 4 && message[0] == MirrorFrame::kScreenShot && message[1] == 0 && message[2] == 0 &&
         message[3] == 0;
}

}  // namespace

std::string SocketLocalAddress(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (fd < 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return {};
  return Dotted(a);
}

std::string SocketRemoteAddress(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (fd < 0 || ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return {};
  return Dotted(a);
}

// ---- MirrorTcpClient --------------------------------------------------------------------------------

MirrorTcpClient::MirrorTcpClient(size_t maxQueuedShots) : m_maxQueuedShots(maxQueuedShots < 1 ? 1 : maxQueuedShots) {
  m_wakeFd = MakeWakeFd();
}

MirrorTcpClient::~MirrorTcpClient() {
  Close();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void MirrorTcpClient::BeginConnect(std::string host, int port, ConnectHandler onConnected) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_thread.joinable() || m_stop) throw std::logic_error("MirrorTcpClient: already started");
  m_thread = std::thread(&MirrorTcpClient::Run, this, std::move(host), port, std::move(onConnected));
}

bool MirrorTcpClient::Send(std::vector<uint8_t> frame, bool droppable) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_stop || !m_connected.load()) return false;
  if (droppable) {
    size_t waiting = 0;
    for (const Queued& q : m_queue) waiting += q.droppable ? 1 : 0;
    if (waiting >= m_maxQueuedShots) {
      for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
        if (it->droppable) {
          m_queue.erase(it);
          m_dropped.fetch_add(1);
          break;
        }
    }
  }
  m_queue.push_back({std::move(frame), droppable});
  m_wake.notify_one();
  return true;
}

void MirrorTcpClient::Close() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  Wake(m_wakeFd);
  const int fd = m_fd.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);  // wakes a blocked send
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
  m_connected.store(false);
  if (const int owned = m_fd.exchange(-1); owned >= 0) ::close(owned);
}

void MirrorTcpClient::Run(std::string host, int port, ConnectHandler onConnected) {
  auto fail = [&](const std::string& why) {
    bool stopped;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      stopped = m_stop;
    }
    if (!stopped && onConnected) onConnected(false, why);
  };
  if (port < 0 || port > 65535) return fail("port out of range: " + std::to_string(port));
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); rc != 0 || !found)
    return fail("cannot resolve " + host + ": " + ::gai_strerror(rc));
  sockaddr_in target = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  ::freeaddrinfo(found);
  target.sin_port = htons(static_cast<uint16_t>(port));

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail("socket: " + ErrorText(errno));
  m_fd.store(fd);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    if (errno != EINPROGRESS) return fail("connect to " + host + ":" + std::to_string(port) + ": " + ErrorText(errno));
    if (!WaitReady(fd, POLLOUT, m_wakeFd)) return;  // stopped
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0) return fail("connect to " + host + ":" + std::to_string(port) + ": " + ErrorText(err));
  }
  // Blocking writes from here on; Close wakes them by shutting the socket down.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stop) return;
    m_connected.store(true);
  }
  if (onConnected) onConnected(true, SocketRemoteAddress(fd));

  while (true) {
    Queued next;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
      if (m_stop) return;
      next = std::move(m_queue.front());
      m_queue.pop_front();
    }
    size_t done = 0;
    while (done < next.bytes.size()) {
      const ssize_t n = ::send(fd, next.bytes.data() + done, next.bytes.size() - done, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connected.store(false);
        m_queue.clear();
        return;
      }
      done += static_cast<size_t>(n);
    }
    m_sent.fetch_add(1);
  }
}

// ---- MirrorTcpServer --------------------------------------------------------------------------------

MirrorTcpServer::~MirrorTcpServer() { Stop(); }

void MirrorTcpServer::Start(const Options& options, AcceptHandler onAccepted, MessageHandler onMessage,
                            EndHandler onEnded) {
  if (m_listenFd >= 0 || m_thread.joinable()) throw std::logic_error("MirrorTcpServer: already started");
  if (options.port < 0 || options.port > 65535)
    throw std::invalid_argument("mirror: port out of range: " + std::to_string(options.port));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(options.port));
  if (::inet_pton(AF_INET, options.bindAddress.c_str(), &addr.sin_addr) != 1)
    throw std::invalid_argument("mirror: not an IPv4 address: " + options.bindAddress);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::system_error(errno, std::system_category(), "mirror: socket");
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const std::string where = options.bindAddress + ":" + std::to_string(options.port);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0) {
    const int err = errno;
    ::close(fd);
    throw std::system_error(err, std::system_category(), "mirror: cannot listen on " + where);
  }
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
  int wake;
  try {
    wake = MakeWakeFd();
  } catch (...) {
    ::close(fd);
    throw;
  }
  m_listenFd = fd;
  m_wakeFd = wake;
  m_port = ntohs(bound.sin_port);
  m_stop.store(false);
  m_thread = std::thread(&MirrorTcpServer::Run, this, options, std::move(onAccepted), std::move(onMessage),
                         std::move(onEnded));
}

void MirrorTcpServer::Stop() {
  m_stop.store(true);
  Wake(m_wakeFd);
  {
    std::lock_guard<std::mutex> lock(m_clientMutex);
    if (const int fd = m_clientFd.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);  // wakes a blocked read
  }
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
  if (const int fd = m_clientFd.exchange(-1); fd >= 0) ::close(fd);
  if (m_listenFd >= 0) ::close(m_listenFd);
  if (m_wakeFd >= 0) ::close(m_wakeFd);
  m_listenFd = m_wakeFd = -1;
}

void MirrorTcpServer::Run(Options options, AcceptHandler onAccepted, MessageHandler onMessage, EndHandler onEnded) {
  std::vector<uint8_t> chunk(options.readChunk < 1 ? 1 : options.readChunk);
  do {
    if (!WaitReady(m_listenFd, POLLIN, m_wakeFd)) return;
    const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
      if (onEnded) onEnded("accept: " + ErrorText(errno));
      return;
    }
    {
      std::lock_guard<std::mutex> lock(m_clientMutex);
      m_clientFd.store(client);
    }
    if (m_stop.load()) return;  // Stop closes it
    if (onAccepted) onAccepted(SocketLocalAddress(client), SocketRemoteAddress(client));
    MirrorFrameReader reader(options.maxFrameLength);
    std::string reason;
    while (!m_stop.load()) {
      const ssize_t n = ::recv(client, chunk.data(), chunk.size(), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) break;
      if (n < 0) {
        reason = "read: " + ErrorText(errno);
        break;
      }
      if (reader.Feed(chunk.data(), static_cast<size_t>(n), onMessage) != MirrorFrameReader::Status::Ok) {
        reason = "frame length " + std::to_string(reader.BadLengthSeen()) + " outside 4.." +
                 std::to_string(options.maxFrameLength) + ": connection dropped";
        break;
      }
    }
    if (m_stop.load()) return;  // Stop closes the client after the join
    {
      std::lock_guard<std::mutex> lock(m_clientMutex);
      if (const int fd = m_clientFd.exchange(-1); fd >= 0) ::close(fd);
    }
    if (onEnded) onEnded(reason);
  } while (options.acceptMany && !m_stop.load());
}

// ---- MirrorInbox ------------------------------------------------------------------------------------

void MirrorInbox::Push(std::vector<uint8_t>&& message) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (IsScreenShot(message)) {
    size_t waiting = 0;
    for (const auto& m : m_messages) waiting += IsScreenShot(m) ? 1 : 0;
    if (waiting >= m_maxShots) {
      for (auto it = m_messages.begin(); it != m_messages.end(); ++it)
        if (IsScreenShot(*it)) {
          m_messages.erase(it);
          ++m_dropped;
          break;
        }
    }
  }
  m_messages.push_back(std::move(message));
}

std::vector<std::vector<uint8_t>> MirrorInbox::TakeAll() {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::vector<uint8_t>> out(std::make_move_iterator(m_messages.begin()),
                                        std::make_move_iterator(m_messages.end()));
  m_messages.clear();
  return out;
}

int64_t MirrorInbox::Dropped() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dropped;
}

}  // namespace QX::Game::Tool
