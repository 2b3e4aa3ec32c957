#pragma once
// Main thread only: one RPC connection to a server, driven by the scripts; except
// - MAX_RPCID, an atomic the parser reads on the network thread;
// - the receive format table and the handshake state, shared with the stream parsers (which run on the
//   network thread) under the connection's mutex. The mutex may be held while a command is posted;
//   nothing else is taken under it and no callback runs under it.
//
// Wire layout (RpcWireFormat): messages back to back, each a 2-byte little-endian rpc id and a body.
// Ids from the server: 1 the engine ping reply (20 fixed bytes), 0 and 2..99 drop the stream, 100 up to
// MAX_RPCID a script RPC read by the receive format of the id (the default format "U" when none is
// registered), above MAX_RPCID drop the stream. From the handshake on, both directions are scrambled
// with the rolling XOR, each with its own key, both starting at the handshake's key.
//
// The handshake state belongs to each stream: the first "HandShakeOk" of a stream whose first argument
// lies in 0..255 switches that stream (and only it) to scrambling, and the bytes behind the message are
// unscrambled and parsed at once; a reconnect waits for its own handshake.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/net/INetworkStream.h"
#include "network/net/NetworkMessage.h"
#include "network/rpc/CLuaUnpackInfoTable.h"
#include "network/rpc/EngineRpc.h"
#include "network/rpc/HandlerList.h"
#include "network/rpc/LuaRPC.h"

namespace GameApp::Engine::RPC {

// The byte layout of the stream (see above): every message starts with its 2-byte rpc id; ids from
// FirstScriptRpcId on are script RPCs.
struct RpcWireFormat {
  static constexpr int32_t RpcIdLength = 2;
  static constexpr uint16_t FirstScriptRpcId = static_cast<uint16_t>(EEngineGas2GacRpcId::eGas2GacOCI_Lua_Start);
};

// The exception type of the RPC layer; only the scripts make one.
class RPCException : public std::runtime_error {
 public:
  explicit RPCException(const std::string& message) : std::runtime_error(message) {}
};

// The handler shapes of engine RPCs (RegisterEngineRPC): no result, as many arguments as type arguments.
template <class... Args>
using Callback = std::function<void(Args...)>;

class RPCConnection {
 public:
  class RPCStreamHandler_MainThread;
  class RPCStreamParser_NetworkThread;

  using ConnectionDelegate = std::function<void(RPCConnection&)>;
  // The rpc id and the argument array (null for a message without arguments).
  using LuaDispatchRpcDelegate = std::function<void(uint16_t, const Platform::ScriptArray*)>;
  using EngineRpcHandler = Callback<const std::shared_ptr<IEngineRpcGas2Gac>&>;

  // The highest rpc id the parsers accept, for the whole process; 10000 at start.
  inline static std::atomic<int32_t> MAX_RPCID{10000};

  HandlerList<RPCConnection&> onConnected;
  HandlerList<RPCConnection&> onConnectFailed;
  HandlerList<RPCConnection&> onDisconnected;
  HandlerList<uint16_t, const Platform::ScriptArray*> luaDispatchRpc;

  RPCConnection();
  // Shuts a stream it still holds; no callback of this connection runs afterwards.
  ~RPCConnection();
  RPCConnection(const RPCConnection&) = delete;
  RPCConnection& operator=(const RPCConnection&) = delete;

  void AddOnConnected(ConnectionDelegate callback, const void* key = nullptr) {
    onConnected.Add(std::move(callback), key);
  }
  void RemoveOnConnected(const void* key) { onConnected.Remove(key); }
  void AddOnConnectFailed(ConnectionDelegate callback, const void* key = nullptr) {
    onConnectFailed.Add(std::move(callback), key);
  }
  void RemoveOnConnectFailed(const void* key) { onConnectFailed.Remove(key); }
  void AddOnDisconnected(ConnectionDelegate callback, const void* key = nullptr) {
    onDisconnected.Add(std::move(callback), key);
  }
  void RemoveOnDisconnected(const void* key) { onDisconnected.Remove(key); }
  void AddLuaDispatchRpc(LuaDispatchRpcDelegate callback, const void* key = nullptr) {
    luaDispatchRpc.Add(std::move(callback), key);
  }
  void RemoveLuaDispatchRpc(const void* key) { luaDispatchRpc.Remove(key); }

  // CAppClient::GasConn = this connection; ClearGameConn clears it only if it is this one.
  void SetGameConn();
  void ClearGameConn();
  void RegisterGameServerCommand();

  // Without a stream: makes one (NetworkMgr_MainThread::CreateTCPClient) with the send block on, until
  // the scripts call DropSend(false). With a stream: nothing.
  void Connect(const std::string& ip, uint16_t port);
  // With a stream: switches it to scrambling with `cipher` (posted to the network thread).
  void SetNetworkEncryptCipher(uint8_t cipher);
  // Whether the current stream has switched to scrambling.
  bool IsEncryptEnabled() const;
  // The endpoints of the current stream's socket, "" without a stream or once the network side forgot it.
  std::string GetLocalAddressPtr() const;
  std::string GetRemoteAddressPtr() const;
  // Shuts the stream's sending side and forgets the stream; Connect may be called again. Messages of
  // the forgotten stream that are still on their way are dropped; its one lost-connection event still
  // reaches onConnectFailed or onDisconnected.
  void Shutdown();
  void CloseRecv();
  void DropSend(bool drop);
  bool IsAlive() const;
  // Hands the buffer to the stream (which may refuse it, logged); without a stream it goes back to the pool.
  void SendData(Common::CBufferPtr data);
  void SendEngineRPC(IEngineRpcGac2Gas& rpc);
  // Appends GetPayloadSize() bytes of `payload` when it holds at least that many.
  void SendEngineRPC(IEngineRpcGac2Gas& rpc, const Platform::ScriptBytes* payload);
  void RegisterEngineRPC(EEngineGas2GacRpcId gas2gacRpcId, EngineRpcHandler rpcHandler);

  int32_t GetRpcTableSNO() const { return m_RpcTableSNO; }
  void SetRpcTableSNO(int32_t sno) { m_RpcTableSNO = sno; }

  // Receive formats (read by the parser) and send formats (kept for the scripts to read back). Throw
  // std::invalid_argument for an absent format or one holding a digit.
  void AddUnPackFunc(int16_t nFuncId, const std::string& lpszTableName, const std::string& lpszFuncName,
                     const std::optional<std::string>& lpszArgFormat);
  void AddPackFunc(int16_t nFuncId, const std::string& lpszTableName, const std::string& lpszFuncName,
                   const std::optional<std::string>& lpszArgFormat);
  void ResetUnPackFunc(int16_t nFuncId);
  // The receive format of the id as characters ("U" for an id never registered); always true.
  bool TryGetLuaRpcFormat(uint16_t rpcid, std::vector<char>& define) const;
  LuaUnPackInfo GetLuaUnPackInfo(uint16_t rpcid) const;
  LuaUnPackInfo GetLuaPackInfo(uint16_t rpcid) const { return m_LuaPackInfoTable.GetUnPackInfo(rpcid); }

  // Pauses (true) or resumes dispatch; either way the messages held so far are delivered now, in order.
  void SetPauseRpc(bool bVal);
  bool IsPauseRpc() const { return m_bPauseRpc; }

  // Network thread: the current stream's parser over `buffer` (a parser with no stream when there is
  // none).
  std::optional<Network::NetworkMessageList> RPCParser(Common::CBuffer& buffer);
  // Main thread: one received message, in arrival order. A held message (paused dispatch) is taken;
  // a delivered one is left to the caller.
  void Dispatch(Network::NetworkMessage&& rpc);
  void DispatchRpc(const std::shared_ptr<IEngineRpcGas2Gac>& rpc);
  void DispatchRpc(uint16_t rpcId, const Platform::ScriptArray* datas);

  // Host only: a parser over this connection's receive formats for `stream` (tests, fuzzing and the
  // benchmarks drive the parser without a socket; the handshake switch goes to `stream`).
  std::shared_ptr<RPCStreamParser_NetworkThread> CreateStreamParser(std::shared_ptr<Network::INetworkStream> stream);
  // Host only: a stream handler for this connection. `currentStreamOnly`: messages reach the connection
  // only while the stream is the connection's current one (Connect's handler); otherwise every message
  // of the stream does.
  std::shared_ptr<RPCStreamHandler_MainThread> CreateStreamHandler(bool currentStreamOnly);
  // Host only: the current stream proxy, or null.
  const std::shared_ptr<Network::INetworkStream>& Stream() const { return m_Stream; }

  // What the connection shares with its parsers, guarded by `lock`.
  struct SharedState {
    mutable std::mutex lock;
    CLuaUnpackInfoTable m_LuaUnpackInfoTable;
  };

 private:
  void Deliver(Network::NetworkMessage& rpc);

  std::shared_ptr<SharedState> m_Shared;
  std::shared_ptr<Network::INetworkStream> m_Stream;
  // Shared with the stream handlers; cleared when the connection is destroyed.
  std::shared_ptr<RPCConnection*> m_Self;
  std::shared_ptr<RPCStreamParser_NetworkThread> m_Parser;
  int32_t m_RpcTableSNO = 0;
  CLuaUnpackInfoTable m_LuaPackInfoTable;
  EngineRpcFactory m_EngineRpcFactory;
  std::map<uint16_t, EngineRpcHandler> m_RPCHandlerTable;
  std::map<uint16_t, std::vector<char>> m_RPCUnpackDefine;  // created empty; nothing uses it
  bool m_bPauseRpc = false;
  std::vector<Network::NetworkMessage> m_PasueRpcList;
};

}  // namespace GameApp::Engine::RPC
