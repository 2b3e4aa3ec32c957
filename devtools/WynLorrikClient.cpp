#include "devtools/WynLorrikClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "devtools/EditorMessageFrame.h"
#include "network/net/SocketUtil.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/Log.h"

namespace ProtoEditor::Client {
namespace {

std::mutex g_noticeMutex;
std::function<void(std::string_view)> g_noticeOutput;  // guarded by g_noticeMutex

using GameApp::Engine::Network::SocketUtil::SendAll;

// A decimal int as the scripts' runtime parses one: optional blanks, an optional sign, digits.
int32_t ParseOpcode(std::string_view text) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("Input string was not in a correct format: \"" + std::string(text) + "\"");
  return value;
}

}  // namespace

std::shared_ptr<WynLorrikClient> WynLorrikClient::instance;

EditorEndpoint EditorEndpoint::Current() {
  EditorEndpoint endpoint{std::string(BuildSettings::ProtoEditorAddress), BuildSettings::ProtoEditorPort};
  const char* value = std::getenv(OVERRIDE_VARIABLE);
  if (!value || !*value) return endpoint;
  std::string_view text(value);
  size_t colon = text.rfind(':');
  std::string_view port = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  int32_t number = -1;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (colon == 0 || port.empty() || ec != std::errc() || end != port.data() + port.size() || number < 0 ||
      number > 65535)
    throw std::invalid_argument(std::string(OVERRIDE_VARIABLE) + " must be ADDRESS:PORT, not \"" + std::string(text) +
                                "\"");
  endpoint.address = std::string(text.substr(0, colon));
  endpoint.port = number;
  return endpoint;
}

EditorSocket::EditorSocket() {
  m_fd = GameApp::Engine::Network::SocketUtil::CreateTcpSocket();
  if (m_fd < 0) throw std::system_error(errno, std::generic_category(), "socket");
}

EditorSocket::~EditorSocket() {
  if (m_fd >= 0) ::close(m_fd);
}

WynLorrikClient::WynLorrikClient(const std::string& hostName, int32_t port, int32_t /*unused*/) {
  in_addr address{};
  if (::inet_pton(AF_INET, hostName.c_str(), &address) != 1)
    throw std::invalid_argument("An invalid IP address was specified: \"" + hostName + "\"");
  if (port < 0 || port > 65535) throw std::out_of_range("port " + std::to_string(port) + " is out of range");
  clientSocket = std::make_shared<EditorSocket>();
  m_linkSocket = clientSocket;
  if (::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  m_linkThread = std::thread(&WynLorrikClient::LinkThread, this, address.s_addr, static_cast<uint16_t>(port));
}

WynLorrikClient::~WynLorrikClient() {
  m_stopping.store(true);
  if (m_wakeFds[1] >= 0) {
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(m_wakeFds[1], &byte, 1);
  }
  // Ends a blocking receive; the socket itself closes with its last owner.
  ::shutdown(m_linkSocket->Descriptor(), SHUT_RDWR);
  if (m_linkThread.joinable()) m_linkThread.join();
  for (int fd : m_wakeFds)
    if (fd >= 0) ::close(fd);
}

std::shared_ptr<WynLorrikClient> WynLorrikClient::GetInstance() {
  if (!instance || instance->ConnectFailed()) {
    instance.reset();  // a failed client's thread has ended; dropping it joins at once
    EditorEndpoint endpoint = EditorEndpoint::Current();
    instance = std::make_shared<WynLorrikClient>(endpoint.address, endpoint.port, 0);
  }
  return instance;
}

bool WynLorrikClient::Connect(uint32_t address, uint16_t port, int& error) {
  namespace SocketUtil = GameApp::Engine::Network::SocketUtil;
  int fd = m_linkSocket->Descriptor();
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(port);
  peer.sin_addr.s_addr = address;
  int flags = ::fcntl(fd, F_GETFL);
  SocketUtil::SetNonBlocking(fd);
  // As long as the connect takes, unless the client is being destroyed meanwhile.
  error = SocketUtil::ConnectWithin(fd, peer, -1, m_wakeFds[0]);
  if (error != 0) return false;
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return true;
}

void WynLorrikClient::LinkThread(uint32_t address, uint16_t port) {
  int error = 0;
  if (!Connect(address, port, error)) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{address};
    ::inet_ntop(AF_INET, &a, text, sizeof(text));
    Platform::Log::Error("[WynLorrikClient] connect to " + std::string(text) + ":" + std::to_string(port) +
                         " failed: " + std::strerror(error));
    m_connectFailed.store(true);
    return;
  }
  nlohmann::ordered_json hello = {{"name", CUR_CLIENT}};
  std::vector<uint8_t> frame = EditorMessageFrame::Hello(hello.dump());
  if (!SendAll(m_linkSocket->Descriptor(), frame.data(), frame.size(), error)) {
    m_linkEnded.store(true);
    return;
  }
  m_linkSocket->m_connected.store(true);
  RecvData(*m_linkSocket);
  m_linkEnded.store(true);
}

void WynLorrikClient::RecvData(EditorSocket& socket) {
  EditorFrameReader reader({
      [] { Notice("ping msg"); },
      [](int32_t opcode) { Notice("WARN! empty msg. opcode: " + std::to_string(opcode)); },
      [this](int32_t opcode, std::string json) { AddReceived(opcode, std::move(json)); },
  });
  uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::recv(socket.Descriptor(), buffer, sizeof(buffer), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || m_stopping.load()) return;  // closed by the editor, failed, or shutting down
    if (!reader.Feed(buffer, static_cast<size_t>(n))) {
      Platform::Log::Error("[WynLorrikClient] frame longer than " + std::to_string(EditorMessageFrame::MAX_JSON_BYTES) +
                           " bytes; link closed");
      ::shutdown(socket.Descriptor(), SHUT_RDWR);
      return;
    }
  }
}

void WynLorrikClient::AddReceived(int32_t opcode, std::string json) {
  Platform::Log::Info("send data: " + json);
  std::lock_guard<std::mutex> lock(m_tableMutex);
  if (!m_sendStr) m_sendStr.emplace();
  m_sendCount = m_sendCount + 1 > MAX_SEND_COUNT ? 0 : m_sendCount + 1;
  // After a wrap a key may repeat while its first entry is undelivered; both entries are kept.
  m_sendStr->emplace_back(std::to_string(opcode) + "_" + std::to_string(m_sendCount), std::move(json));
}

void WynLorrikClient::sendMsg(const std::string& msgType, int32_t opcode, const std::string& msg,
                              const std::optional<std::string>& protoName) {
  try {
    nlohmann::ordered_json object = nlohmann::ordered_json::parse(msg);
    if (!object.is_object()) throw std::invalid_argument("msg is not a JSON object");
    object["protoName"] = protoName ? nlohmann::ordered_json(*protoName) : nlohmann::ordered_json(nullptr);
    std::string json = object.dump();
    if (msgType != "m" && msgType != "n") {
      Notice("Unsupported message types! message type only support 'm' or 'n'!");
      return;
    }
    if (!protoName || protoName->empty()) {
      Notice("Invalid protoName! opcode: " + std::to_string(opcode));
      return;
    }
    std::shared_ptr<EditorSocket> socket = clientSocket;
    if (!socket || !socket->Connected()) throw std::runtime_error("The socket is not connected");
    std::vector<uint8_t> frame = EditorMessageFrame::Message(msgType[0], opcode, json);
    int error = 0;
    if (!SendAll(socket->Descriptor(), frame.data(), frame.size(), error))
      throw std::system_error(error, std::generic_category(), "send");
  } catch (const std::exception& e) {
    Notice(std::string("ERROR! send msg err! ex msg: ") + e.what());
  }
}

void WynLorrikClient::UpdateSend() {
  SendTable entries;
  {
    std::lock_guard<std::mutex> lock(m_tableMutex);
    if (!m_sendStr) m_sendStr.emplace();
    entries = *m_sendStr;
  }
  for (const auto& [key, json] : entries) {
    std::string_view opcodeText = std::string_view(key).substr(0, key.find('_'));
    Platform::Log::Info("this.sendStr len =" + std::string(opcodeText) + " data.Value =" + json);
    if (SendProto2Server) SendProto2Server(ParseOpcode(opcodeText), json);
  }
  // Only this thread removes entries and the link thread only appends, so the delivered ones are the
  // first entries.size() of the table, unless the scripts replaced the table meanwhile.
  std::lock_guard<std::mutex> lock(m_tableMutex);
  if (!m_sendStr) return;
  size_t n = std::min(entries.size(), m_sendStr->size());
  size_t same = 0;
  while (same < n && (*m_sendStr)[same] == entries[same]) ++same;
  m_sendStr->erase(m_sendStr->begin(), m_sendStr->begin() + static_cast<ptrdiff_t>(same));
}

std::optional<WynLorrikClient::SendTable> WynLorrikClient::GetSendStr() const {
  std::lock_guard<std::mutex> lock(m_tableMutex);
  return m_sendStr;
}

void WynLorrikClient::SetSendStr(std::optional<SendTable> table) {
  std::lock_guard<std::mutex> lock(m_tableMutex);
  m_sendStr = std::move(table);
}

int32_t WynLorrikClient::GetSendCount() const {
  std::lock_guard<std::mutex> lock(m_tableMutex);
  return m_sendCount;
}

void WynLorrikClient::SetSendCount(int32_t count) {
  std::lock_guard<std::mutex> lock(m_tableMutex);
  m_sendCount = count;
}

void WynLorrikClient::SetNoticeOutput(std::function<void(std::string_view)> output) {
  std::lock_guard<std::mutex> lock(g_noticeMutex);
  g_noticeOutput = std::move(output);
}

void WynLorrikClient::Notice(std::string_view line) {
  std::lock_guard<std::mutex> lock(g_noticeMutex);
  if (g_noticeOutput) {
    g_noticeOutput(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace ProtoEditor::Client
