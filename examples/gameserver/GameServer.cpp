// gamehost_gameserver: a sample game server for the demo and the end-to-end tests.
//
//   gamehost_gameserver --port P --key K [--table FILE.json] [--log FILE]
//
// Listens on 127.0.0.1:P (P = 0 picks a free port) and prints the port alone on the first line of its
// standard output. Every client first gets the handshake script RPC ("HandShakeOk", first argument K);
// with 0 <= K <= 255 both directions are scrambled from then on (the server counts every byte it
// receives after sending the handshake as scrambled, so clients send only after receiving it). The
// engine ping (id 1) is answered with the same global id and time stamps, the server's clock in
// uqbTimeStamp_s. Script RPCs are read by the table's format of their id ("U" for an id not in the
// table) and answered as the table says: "echo" sends the same message back, an object
// {"id", "format", "args"} sends that message, anything else nothing. Every message received and every
// connection event is written as one line to the log (standard output after the port line by default).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WireCodec.h"

using nlohmann::json;

namespace {

// The handler does nothing but set this flag; the main loop tests it before each poll.
volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

struct RpcEntry {
  uint16_t id = 0;
  std::string name;
  std::string format;
  json reply;  // "echo", {"id","format","args"}, or null
};

// Works without a file: the handshake defaults to id 100 with a single i argument, and with rpcs
// empty the ids from 100 up are read as U and echoed.
struct Table {
  RpcEntry handshake{100, "HandShakeOk", "i", nullptr};
  std::map<uint16_t, RpcEntry> rpcs;
};

// One connection. in holds unscrambled bytes not yet parsed; out holds bytes in wire form, of
// which those before outHead are already sent. The fd is closed by main, not by a destructor, so
// code that removes a client must close it.
struct Client {
  int fd = -1;
  std::string peer;
  std::vector<uint8_t> in;
  std::vector<uint8_t> out;
  size_t outHead = 0;
  bool scrambled = false;
  uint8_t readKey = 0, writeKey = 0;
};

FILE* g_log = stdout;

void LogLine(const std::string& line) {
  std::fprintf(g_log, "%s\n", line.c_str());
  std::fflush(g_log);
}

// One line of JSON. Strings from a client may hold invalid UTF-8, on which dump would throw by
// default; replace puts a substitute character there instead.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Reads the JSON file over the defaults in table. On failure the table may be half filled, so the
// caller must not use it; main exits.
bool LoadTable(const std::string& path, Table& table, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  json doc = json::parse(file, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + " is not a JSON object";
    return false;
  }
  auto entry = [&](const json& j, RpcEntry& e) -> bool {
    // is_number_unsigned refuses negative and fractional ids, and the range test keeps the cast to
    // 16 bits exact: 65536 would otherwise become 0.
    if (!j.is_object() || !j.contains("id") || !j["id"].is_number_unsigned() || j["id"].get<uint64_t>() > 65535) {
      error = "an entry needs an id from 0 to 65535: " + Dump(j);
      return false;
    }
    e.id = static_cast<uint16_t>(j["id"].get<uint64_t>());
    e.name = j.value("name", std::string());
    e.format = j.value("format", std::string("U"));
    e.reply = j.contains("reply") ? j["reply"] : json();
    return true;
  };
  if (doc.contains("handshake")) {
    if (!entry(doc["handshake"], table.handshake)) return false;
    if (table.handshake.format.empty() || table.handshake.format[0] != 'i') {
      error = "the handshake format must start with i";
      return false;
    }
  }
  for (const json& j : doc.value("rpcs", json::array())) {
    RpcEntry e;
    if (!entry(j, e)) return false;
    // A repeated id replaces the earlier entry.
    table.rpcs[e.id] = e;
  }
  return true;
}

// Scrambles at queueing time, so bytes queued before scrambled is set go out plain. The vector is
// taken by value because the scrambling changes it in place.
void Queue(Client& c, std::vector<uint8_t> bytes) {
  if (c.scrambled) GameServer::Scramble(bytes.data(), bytes.size(), c.writeKey);
  c.out.insert(c.out.end(), bytes.begin(), bytes.end());
}

// Packs the id and arguments into a separate buffer first, so a packing error is logged and leaves
// nothing half written in c.out.
bool QueueScriptRpc(Client& c, uint16_t id, const std::string& format, const json& args, bool compact) {
  std::vector<uint8_t> msg;
  GameServer::PutU16(msg, id);
  std::string error;
  if (!GameServer::PackBody(format, args, compact, msg, error)) {
    LogLine("error " + c.peer + " cannot pack " + std::to_string(id) + ": " + error);
    return false;
  }
  Queue(c, std::move(msg));
  return true;
}

// Splits complete messages off the front of c.in; false when the stream cannot be read on.
bool Parse(Client& c, const Table& table, long long startMs) {
  // p counts the bytes of complete messages handled so far. An incomplete message breaks the loop
  // and stays in c.in until more bytes arrive.
  size_t p = 0;
  while (c.in.size() - p >= 2) {
    const uint8_t* m = c.in.data() + p;
    const size_t avail = c.in.size() - p;
    const uint16_t id = GameServer::GetU16(m);
    // Ids below 100 never reach the table lookup: 1 is the ping, and another one has no known
    // length, so the stream can't be followed past it.
    if (id < 100) {
      if (id != 1) {
        LogLine("error " + c.peer + " engine rpc id " + std::to_string(id) + " unknown");
        return false;
      }
      // 2 bytes of id, 4 of global id and two stamps of 8 make 22; the reply has the same layout.
      if (avail < 22) break;
      const uint32_t global = GameServer::GetU32(m + 2);
      const uint64_t stampS = GameServer::GetU64(m + 6), stampC = GameServer::GetU64(m + 14);
      LogLine("recv " + c.peer + " ping " +
              Dump({{"uqbGlobalID", global}, {"uqbTimeStamp_s", stampS}, {"uqbTimeStamp_c", stampC}}));
      std::vector<uint8_t> reply;
      GameServer::PutU16(reply, 1);
      GameServer::PutU32(reply, global);
      const long long now =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      // The server's stamp is milliseconds since startMs: 5 seconds after the start it is 5000.
      // The client's own stamp goes back unchanged.
      GameServer::PutU64(reply, static_cast<uint64_t>(now - startMs));
      GameServer::PutU64(reply, stampC);
      Queue(c, std::move(reply));
      p += 22;
      continue;
    }
    auto it = table.rpcs.find(id);
    const RpcEntry* e = it == table.rpcs.end() ? nullptr : &it->second;
    const std::string format = e ? e->format : "U";
    json values;
    size_t used = 0;
    std::string error;
    auto r = GameServer::UnpackBody(m + 2, avail - 2, format, values, used, error);
    if (r == GameServer::UnpackResult::Incomplete) break;
    if (r == GameServer::UnpackResult::Malformed) {
      LogLine("error " + c.peer + " rpc " + std::to_string(id) + ": " + error);
      return false;
    }
    LogLine("recv " + c.peer + " rpc " + std::to_string(id) + " " + (e ? e->name : std::string("?")) + " " + format +
            " " + Dump(values));
    const json reply = e ? e->reply : json("echo");
    if (reply.is_string() && reply.get<std::string>() == "echo") {
      Queue(c, std::vector<uint8_t>(m, m + 2 + used));
    } else if (reply.is_object()) {
      const uint16_t rid = static_cast<uint16_t>(reply.value("id", 0));
      QueueScriptRpc(c, rid, reply.value("format", std::string()), reply.value("args", json::array()), true);
    }
    p += 2 + used;
  }
  // One erase for all handled messages: a 22-byte ping followed by 1 byte leaves that byte for the
  // next call.
  c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(p));
  return true;
}

// Opens the listener on loopback, or gives -1. It is non-blocking because a connection can vanish
// between poll and accept4, which would otherwise wait and hold up the other clients.
int Listen(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

uint16_t BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

int Usage() {
  std::fprintf(stderr, "usage: gamehost_gameserver --port P --key K [--table FILE.json] [--log FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long port = -1;
  long long key = 0;
  bool haveKey = false;
  std::string tablePath, logPath;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances i past the value. At the end of the arguments it gives null, and the option then
    // falls through to Usage.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--port" && (v = value())) {
      char* end = nullptr;
      port = std::strtol(v, &end, 10);
      if (*end || port < 0 || port > 65535) return Usage();
    } else if (a == "--key" && (v = value())) {
      char* end = nullptr;
      key = std::strtoll(v, &end, 10);
      if (*end || key < INT32_MIN || key > INT32_MAX) return Usage();
      haveKey = true;
    } else if (a == "--table" && (v = value())) {
      tablePath = v;
    } else if (a == "--log" && (v = value())) {
      logPath = v;
    } else {
      return Usage();
    }
  }
  if (port < 0 || !haveKey) return Usage();
  Table table;
  std::string error;
  if (!tablePath.empty() && !LoadTable(tablePath, table, error)) {
    std::fprintf(stderr, "gamehost_gameserver: %s\n", error.c_str());
    return 1;
  }
  if (!logPath.empty()) {
    g_log = std::fopen(logPath.c_str(), "w");
    if (!g_log) {
      std::fprintf(stderr, "gamehost_gameserver: cannot write %s\n", logPath.c_str());
      return 1;
    }
  }
  int listener = Listen(static_cast<uint16_t>(port));
  if (listener < 0) {
    std::fprintf(stderr, "gamehost_gameserver: cannot listen on 127.0.0.1:%ld: %s\n", port, std::strerror(errno));
    return 1;
  }
  // Printed after listen, so a reader can connect at once, and before the first log line, which
  // may go to the same stream.
  std::printf("%u\n", BoundPort(listener));
  std::fflush(stdout);

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  const long long startMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  const bool scramble = key >= 0 && key <= 255;
  std::vector<std::unique_ptr<Client>> clients;
  while (!g_stop) {
    // Rebuilt on each pass: entry 0 is the listener and entry i + 1 belongs to clients[i].
    std::vector<pollfd> fds{{listener, POLLIN, 0}};
    for (auto& c : clients)
      fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.size() > c->outHead ? POLLOUT : 0)), 0});
    // The 200 ms limit bounds the delay when a signal comes between the test of g_stop and poll.
    // On EINTR the revents stay 0, so the pass accepts and reads nothing.
    if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) break;
    // A client accepted in this pass has no poll entry yet: it joins the list after the pass.
    std::vector<std::unique_ptr<Client>> accepted;
    if (fds[0].revents & POLLIN) {
      sockaddr_in a{};
      socklen_t len = sizeof a;
      int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd >= 0) {
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<Client>();
        c->fd = fd;
        char ip[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &a.sin_addr, ip, sizeof ip);
        c->peer = std::string(ip) + ":" + std::to_string(ntohs(a.sin_port));
        LogLine("accept " + c->peer);
        json args = json::array({key});
        QueueScriptRpc(*c, table.handshake.id, table.handshake.format, args, true);
        LogLine("handshake " + c->peer + " id " + std::to_string(table.handshake.id) + " key " + std::to_string(key));
        // Set only after the handshake was queued, so the client can read its key in plain form. A
        // key outside 0 to 255, such as -1, leaves both directions plain.
        if (scramble) {
          c->scrambled = true;
          c->readKey = c->writeKey = static_cast<uint8_t>(key);
        }
        accepted.push_back(std::move(c));
      }
    }
    for (size_t i = 0; i < clients.size(); ++i) {
      Client& c = *clients[i];
      const short re = fds[i + 1].revents;
      bool drop = false;
      if (re & (POLLIN | POLLHUP | POLLERR)) {
        uint8_t chunk[65536];
        // One read of up to 65536 bytes per client and pass; what is left makes the next poll
        // return at once, so a busy client can't shut out the others.
        ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
          // Unscrambled once, before joining c.in, so leftover bytes there are not unscrambled a
          // second time.
          if (c.scrambled) GameServer::Unscramble(chunk, static_cast<size_t>(n), c.readKey);
          c.in.insert(c.in.end(), chunk, chunk + n);
          drop = !Parse(c, table, startMs);
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          LogLine("close " + c.peer + (n == 0 ? "" : std::string(" ") + std::strerror(errno)));
          drop = true;
        }
      }
      // Tried without waiting for POLLOUT, so replies from Parse can leave in the same pass. A
      // partial send moves outHead, and the rest waits for a later one.
      if (!drop && c.out.size() > c.outHead) {
        ssize_t n = ::send(c.fd, c.out.data() + c.outHead, c.out.size() - c.outHead, MSG_NOSIGNAL);
        if (n > 0)
          c.outHead += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
          drop = true;
        if (c.outHead == c.out.size()) {
          c.out.clear();
          c.outHead = 0;
        }
      }
      if (drop) {
        ::close(c.fd);
        clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
        // Both lists lose the entry together to keep the i + 1 pairing. At i = 0 the decrement
        // below wraps, and the loop's ++i brings it back to 0.
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        --i;
      }
    }
    for (auto& c : accepted) clients.push_back(std::move(c));
  }
  for (auto& c : clients) ::close(c->fd);
  ::close(listener);
  LogLine("stop");
  return 0;
}
