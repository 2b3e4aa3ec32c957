#pragma once
// The protocol-editor debug client: one TCP link to the protocol editor, a developer tool in the LAN.
// The client announces itself, sends the protocol messages that the scripts compose, and keeps the
// editor's messages in a table until the main thread hands them to `SendProto2Server`.
//
// Main thread only, except where noted: the constructor starts a link thread that connects, sends the
// hello and runs the receive loop `RecvData`; that thread only appends to the received-message table
// (under its mutex), writes log and notice lines, and sets the atomic link flags.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace ProtoEditor::Client {

// The protocol editor's endpoint for `WynLorrikClient::GetInstance`: the build settings' address and
// port, unless the environment variable "GH_PROTO_EDITOR" holds a developer override "ADDRESS:PORT"
// (an IPv4 address in dotted form, a decimal port), e.g. for an editor on another port or for tests
// that each listen on a free port. Throws std::invalid_argument on a malformed override.
struct EditorEndpoint {
  std::string address;
  int32_t port = 0;
  static constexpr const char* OVERRIDE_VARIABLE = "GH_PROTO_EDITOR";
  static EditorEndpoint Current();
};

// The client's TCP socket (IPv4, stream). Thread-safe: the descriptor is fixed at construction; the
// link thread reads while the main thread sends.
class EditorSocket {
 public:
  EditorSocket();  // throws std::system_error when no socket can be made
  ~EditorSocket();
  EditorSocket(const EditorSocket&) = delete;
  EditorSocket& operator=(const EditorSocket&) = delete;

  int Descriptor() const { return m_fd; }
  // The link has connected and the hello has gone out.
  bool Connected() const { return m_connected.load(); }

 private:
  friend class WynLorrikClient;
  int m_fd = -1;
  std::atomic<bool> m_connected{false};
};

class WynLorrikClient {
 public:
  // Received messages not yet delivered, in arrival order: key "<opcode>_<counter>", value the JSON.
  using SendTable = std::vector<std::pair<std::string, std::string>>;
  using Proto2ServerCallback = std::function<void(int32_t opcode, const std::string& json)>;

  static constexpr const char* CUR_CLIENT = "wyn_lorrik";
  // The counter restarts at 0 when it would pass this.
  static constexpr int32_t MAX_SEND_COUNT = 10000000;

  // The single client of `GetInstance`; the scripts may replace it or clear it.
  static std::shared_ptr<WynLorrikClient> instance;

  std::shared_ptr<EditorSocket> clientSocket;
  Proto2ServerCallback SendProto2Server;

  // hostName: an IPv4 address in dotted form (no name lookup); a text that is not one throws
  // std::invalid_argument, a port outside 0..65535 std::out_of_range. The third argument is ignored.
  // Starts the link thread and returns without waiting for the connect.
  WynLorrikClient(const std::string& hostName, int32_t port, int32_t unused = 0);
  ~WynLorrikClient();  // ends the link (cancels a pending connect) and joins the link thread
  WynLorrikClient(const WynLorrikClient&) = delete;
  WynLorrikClient& operator=(const WynLorrikClient&) = delete;

  // Returns `instance`, first making a client for the protocol-editor endpoint
  // (`EditorEndpoint::Current`) when there is none or when the one there failed to connect. Never
  // waits for the connect.
  static std::shared_ptr<WynLorrikClient> GetInstance();

  // Sends one message: msg (a JSON object) gets its member "protoName" set (null when absent) and is
  // framed with the type letter ("m" or "n") and the opcode. Every failure is one notice line on the
  // standard output; nothing is thrown.
  void sendMsg(const std::string& msgType, int32_t opcode, const std::string& msg,
               const std::optional<std::string>& protoName);

  // Delivers the received messages to `SendProto2Server` in arrival order and then removes them. An
  // exception from the callback (or a key whose opcode part is not an int) propagates and removes
  // nothing, so every entry is delivered again on the next call.
  void UpdateSend();

  // The table and the counter, read and written under the table's mutex. `GetSendStr` is empty until
  // the table has been made (on the first received message or the first `UpdateSend`).
  std::optional<SendTable> GetSendStr() const;
  void SetSendStr(std::optional<SendTable> table);
  int32_t GetSendCount() const;
  void SetSendCount(int32_t count);

  // Thread-safe. The connect failed; `GetInstance` replaces such a client.
  bool ConnectFailed() const { return m_connectFailed.load(); }
  // Thread-safe. The receive loop has ended (the editor closed the link, or it failed).
  bool LinkEnded() const { return m_linkEnded.load(); }

  // Where the notice lines go (default: the standard output, one line each, flushed). Tests capture it.
  static void SetNoticeOutput(std::function<void(std::string_view line)> output);

 private:
  void LinkThread(uint32_t address, uint16_t port);
  bool Connect(uint32_t address, uint16_t port, int& error);
  void RecvData(EditorSocket& socket);
  void AddReceived(int32_t opcode, std::string json);
  static void Notice(std::string_view line);

  mutable std::mutex m_tableMutex;
  std::optional<SendTable> m_sendStr;  // guarded by m_tableMutex
  int32_t m_sendCount = 0;             // guarded by m_tableMutex

  std::shared_ptr<EditorSocket> m_linkSocket;  // the socket the link thread owns the reading side of
  int m_wakeFds[2] = {-1, -1};                 // written by the destructor to cancel a pending connect
  std::atomic<bool> m_connectFailed{false};
  std::atomic<bool> m_linkEnded{false};
  std::atomic<bool> m_stopping{false};
  std::thread m_linkThread;  // last: started after every other member is ready
};

}  // namespace ProtoEditor::Client
