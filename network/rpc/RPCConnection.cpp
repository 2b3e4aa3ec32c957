/*
 * Ties a network stream to the handlers that scripts and C++ callers register. Connect gives the
 * stream a handler for main-thread events and a parser that decodes received bytes by the format
 * table in m_Shared. Decoded messages return through OnDataReceived to Dispatch, which holds them
 * while paused or passes them to Deliver, and that chooses between the engine handler table and
 * luaDispatchRpc. Sending runs from SendEngineRPC through SendData to the stream. Stream handlers
 * reach the connection through the shared m_Self cell, so they may outlive it.
 */
#include "network/rpc/RPCConnection.h"

#include "network/net/CAppClientState.h"
#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/rpc/RPCStreamHandler_MainThread.h"
#include "network/rpc/RPCStreamParser_NetworkThread.h"

namespace GameApp::Engine::RPC {

// m_Self is a heap cell holding this object's address. Stream handlers share the cell, not the
// bare pointer, so one write in the destructor reaches them all.
RPCConnection::RPCConnection()
    : m_Shared(std::make_shared<SharedState>()), m_Self(std::make_shared<RPCConnection*>(this)) {}

RPCConnection::~RPCConnection() {
  *m_Self = nullptr;  // the handlers of every stream it made go quiet
  // Runs after the cell is cleared, so an event arriving during or after the shutdown finds null
  // instead of a half-destroyed connection.
  Shutdown();
  if (CAppClientState::GasConn == this) CAppClientState::GasConn = nullptr;
}

void RPCConnection::SetGameConn() { CAppClientState::GasConn = this; }

void RPCConnection::ClearGameConn() {
  if (CAppClientState::GasConn == this) CAppClientState::GasConn = nullptr;
}

void RPCConnection::RegisterGameServerCommand() { CAppClientState::RegisterServerCommand(this); }

void RPCConnection::Connect(const std::string& ip, uint16_t port) {
  if (m_Stream) return;
  // An earlier stream keeps its own handler, so its lost-connection event still arrives.
  auto handler = CreateStreamHandler(true);
  // The parser starts with a null stream because CreateTCPClient needs the parser before the
  // stream exists; SetStreamLocked fills it in under the same lock.
  auto parser = std::make_shared<RPCStreamParser_NetworkThread>(m_Shared, nullptr);
  {
    // Held across the create so the parser cannot meet the handshake before it knows its stream.
    std::lock_guard<std::mutex> lock(m_Shared->lock);
    m_Stream = Network::NetworkMgr_MainThread::Inst().CreateTCPClient(ip, port, handler, parser);
    parser->SetStreamLocked(m_Stream);
  }
  m_Parser = std::move(parser);
  m_Stream->DropSend(true);
}

void RPCConnection::SetNetworkEncryptCipher(uint8_t cipher) {
  if (!m_Stream || !m_Parser) return;
  m_Parser->SwitchEncrypt(cipher);
}

bool RPCConnection::IsEncryptEnabled() const { return m_Parser && m_Parser->EncryptEnabled(); }

std::string RPCConnection::GetLocalAddressPtr() const {
  if (!m_Stream) return "";
  return Network::NetworkMgr_NetworkThread::Inst().GetEndPointStr(m_Stream->GetStreamId(), false);
}

std::string RPCConnection::GetRemoteAddressPtr() const {
  if (!m_Stream) return "";
  return Network::NetworkMgr_NetworkThread::Inst().GetEndPointStr(m_Stream->GetStreamId(), true);
}

void RPCConnection::Shutdown() {
  if (!m_Stream) return;
  // This reference keeps the stream object alive until its Shutdown has returned and both members
  // are cleared.
  std::shared_ptr<Network::INetworkStream> stream = m_Stream;
  stream->Shutdown();
  m_Stream = nullptr;
  m_Parser = nullptr;
}

void RPCConnection::CloseRecv() {
  if (m_Stream) m_Stream->CloseRecv();
}

void RPCConnection::DropSend(bool drop) {
  if (m_Stream) m_Stream->DropSend(drop);
}

bool RPCConnection::IsAlive() const { return m_Stream && !m_Stream->IsSendClosed() && !m_Stream->IsRecClosed(); }

// Takes over the buffer: it ends up either with the stream or back in the pool, so the caller must
// not release it again.
void RPCConnection::SendData(Common::CBufferPtr data) {
  if (!data) return;
  if (m_Stream)
    m_Stream->Send(std::move(data));
  else
    Common::CBufferMgr::Inst().ReleaseBuffer(data);
}

void RPCConnection::SendEngineRPC(IEngineRpcGac2Gas& rpc) { SendEngineRPC(rpc, nullptr); }

void RPCConnection::SendEngineRPC(IEngineRpcGac2Gas& rpc, const Platform::ScriptBytes* payload) {
  Common::CBufferPtr buffer = rpc.Pack();
  if (!buffer) return;
  buffer->m_bUseEnetUnreliable = rpc.IsUseEnetUnreliable();
  const int32_t size = rpc.GetPayloadSize();
  // With a payload size of 4, a 6-byte payload adds its first 4 bytes, while a 3-byte one adds
  // nothing and the packed message goes out alone.
  if (payload && size > 0 && payload->Size() >= static_cast<size_t>(size)) {
    if (buffer->Write(payload->Bytes(), size) != size) {
      // SendData is not reached on this path, so the buffer still belongs to this method and has
      // to go back to the pool before the throw.
      Common::CBufferMgr::Inst().ReleaseBuffer(buffer);
      throw std::length_error("SendEngineRPC: the message is longer than its buffer's limit");
    }
  }
  SendData(std::move(buffer));
}

// A second registration for an id replaces the first. An empty function switches the id off, since
// DispatchRpc skips empty entries.
void RPCConnection::RegisterEngineRPC(EEngineGas2GacRpcId gas2gacRpcId, EngineRpcHandler rpcHandler) {
  m_RPCHandlerTable[static_cast<uint16_t>(gas2gacRpcId)] = std::move(rpcHandler);
}

void RPCConnection::AddUnPackFunc(int16_t nFuncId, const std::string& lpszTableName, const std::string& lpszFuncName,
                                  const std::optional<std::string>& lpszArgFormat) {
  std::lock_guard<std::mutex> lock(m_Shared->lock);
  m_Shared->m_LuaUnpackInfoTable.AddUnPackFunc(nFuncId, lpszTableName, lpszFuncName, lpszArgFormat);
}

void RPCConnection::AddPackFunc(int16_t nFuncId, const std::string& lpszTableName, const std::string& lpszFuncName,
                                const std::optional<std::string>& lpszArgFormat) {
  // No lock here, unlike the receive table: the send formats are a plain member that the parsers
  // do not share.
  m_LuaPackInfoTable.AddUnPackFunc(nFuncId, lpszTableName, lpszFuncName, lpszArgFormat);
}

void RPCConnection::ResetUnPackFunc(int16_t nFuncId) {
  std::lock_guard<std::mutex> lock(m_Shared->lock);
  m_Shared->m_LuaUnpackInfoTable.ResetUnPackFunc(nFuncId);
}

bool RPCConnection::TryGetLuaRpcFormat(uint16_t rpcid, std::vector<char>& define) const {
  CLuaUnpackInfoTable::Entry entry;
  {
    std::lock_guard<std::mutex> lock(m_Shared->lock);
    entry = m_Shared->m_LuaUnpackInfoTable.FindUnPackInfo(rpcid);
  }
  define.assign(entry->m_szArgFormat.begin(), entry->m_szArgFormat.end());
  return true;
}

LuaUnPackInfo RPCConnection::GetLuaUnPackInfo(uint16_t rpcid) const {
  std::lock_guard<std::mutex> lock(m_Shared->lock);
  return m_Shared->m_LuaUnpackInfoTable.GetUnPackInfo(rpcid);
}

// The flag changes before the held messages go out, and they are swapped into a local list first.
// A handler may therefore pause, resume or dispatch during the loop without disturbing the vector
// being walked.
void RPCConnection::SetPauseRpc(bool bVal) {
  m_bPauseRpc = bVal;
  std::vector<Network::NetworkMessage> held;
  held.swap(m_PasueRpcList);
  for (size_t i = 0; i < held.size(); ++i) {
    try {
      Deliver(held[i]);
    } catch (...) {
      // Keep what was not delivered yet, ahead of anything held meanwhile.
      m_PasueRpcList.insert(m_PasueRpcList.begin(),
                            std::make_move_iterator(held.begin() + static_cast<std::ptrdiff_t>(i) + 1),
                            std::make_move_iterator(held.end()));
      // The message that threw counts as delivered. With 101, 102 and 103 held and 102 throwing, i
      // is 1 and only 103 goes back, to wait for the next SetPauseRpc call.
      throw;
    }
  }
}

std::shared_ptr<RPCConnection::RPCStreamParser_NetworkThread> RPCConnection::CreateStreamParser(
    std::shared_ptr<Network::INetworkStream> stream) {
  return std::make_shared<RPCStreamParser_NetworkThread>(m_Shared, std::move(stream));
}

std::shared_ptr<RPCConnection::RPCStreamHandler_MainThread> RPCConnection::CreateStreamHandler(bool currentStreamOnly) {
  return std::make_shared<RPCStreamHandler_MainThread>(m_Self, currentStreamOnly);
}

std::optional<Network::NetworkMessageList> RPCConnection::RPCParser(Common::CBuffer& buffer) {
  // The parser made here is kept for later calls, until Connect replaces it or Shutdown drops it.
  if (!m_Parser) m_Parser = CreateStreamParser(nullptr);
  return m_Parser->RPCParser(buffer);
}

void RPCConnection::Dispatch(Network::NetworkMessage&& rpc) {
  if (m_bPauseRpc) {
    m_PasueRpcList.push_back(std::move(rpc));
    return;
  }
  Deliver(rpc);
}

// Tries the engine message first, then the script RPC; a message holding neither is ignored. The
// argument array is passed as a pointer into the message, so a handler that wants to keep the
// values must copy them.
void RPCConnection::Deliver(Network::NetworkMessage& rpc) {
  if (auto* engine = rpc.Get<std::shared_ptr<IEngineRpcGas2Gac>>()) {
    DispatchRpc(*engine);
    return;
  }
  if (const LuaRPC* lua = rpc.Get<LuaRPC>()) luaDispatchRpc.Invoke(lua->id, lua->datas ? &*lua->datas : nullptr);
}

void RPCConnection::DispatchRpc(const std::shared_ptr<IEngineRpcGas2Gac>& rpc) {
  if (!rpc) return;
  auto it = m_RPCHandlerTable.find(static_cast<uint16_t>(rpc->GetRpcId()));
  // An engine message without a handler is dropped silently, not kept for a later registration.
  if (it == m_RPCHandlerTable.end() || !it->second) return;
  EngineRpcHandler handler = it->second;  // a copy: the handler may re-register
  handler(rpc);
}

void RPCConnection::DispatchRpc(uint16_t rpcId, const Platform::ScriptArray* datas) {
  luaDispatchRpc.Invoke(rpcId, datas);
}

// ---- Stream handler ----------------------------------------------------------------------------

void RPCConnection::RPCStreamHandler_MainThread::OnConnected(Network::INetworkStream&) {
  if (RPCConnection* conn = *m_Conn) conn->onConnected.Invoke(*conn);
}

void RPCConnection::RPCStreamHandler_MainThread::OnConnectFailed(Network::INetworkStream&) {
  if (RPCConnection* conn = *m_Conn) conn->onConnectFailed.Invoke(*conn);
}

void RPCConnection::RPCStreamHandler_MainThread::OnDisconnected(Network::INetworkStream&) {
  // There is no current-stream test here, unlike in OnDataReceived, so a stream already forgotten
  // by Shutdown still reports its loss.
  if (RPCConnection* conn = *m_Conn) conn->onDisconnected.Invoke(*conn);
}

void RPCConnection::RPCStreamHandler_MainThread::OnDataReceived(Network::INetworkStream& stream,
                                                                Network::NetworkMessage&& data) {
  // A stream the connection has shut and forgotten delivers nothing more.
  RPCConnection* conn = *m_Conn;
  if (conn && (!m_CurrentStreamOnly || conn->m_Stream.get() == &stream)) conn->Dispatch(std::move(data));
}

}  // namespace GameApp::Engine::RPC
