#include <stdexcept>
#include <string>
#include <string_view>

#include "network/rpc/CRPC.h"
#include "network/rpc/RPCStreamParser_NetworkThread.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::RPC {

using Parser = RPCConnection::RPCStreamParser_NetworkThread;

namespace {

// The format character of the first value, or 0 when the format has none. Separators and characters
// outside the format language stand for no value, so the first value is that of the first value character.
char FirstValueChar(const std::string& format) {
  static constexpr std::string_view kValueChars = "bcChHiIfdsSAU";
  for (char c : format)
    if (kValueChars.find(c) != std::string_view::npos) return c;
  return 0;
}

}  // namespace

Parser::RPCStreamParser_NetworkThread(std::shared_ptr<SharedState> shared,
                                      std::shared_ptr<Network::INetworkStream> stream)
    : m_Shared(std::move(shared)), m_Stream(std::move(stream)) {}

bool Parser::EncryptEnabled() const {
  std::lock_guard<std::mutex> lock(m_Shared->lock);
  return m_EnableEncrypt;
}

void Parser::SwitchEncrypt(uint8_t cipher) {
  std::lock_guard<std::mutex> lock(m_Shared->lock);
  if (!m_Stream) return;
  m_EnableEncrypt = true;
  m_Stream->SetNetworkEncryptCipher(cipher);
}

namespace {
// Value arrays kept for reuse at most (a burst of messages does not pin its arrays for good).
constexpr size_t kMaxFreeArrays = 65536;
}  // namespace

void Parser::Recycle(Network::NetworkMessageList&& list) {
  std::lock_guard<std::mutex> lock(m_RecycleLock);
  m_Returned.push_back(std::move(list));
  m_HasReturned.store(true, std::memory_order_release);
}

std::optional<Network::NetworkMessageList> Parser::RPCParser(Common::CBuffer& buffer) {
  if (m_HasReturned.load(std::memory_order_acquire)) {
    std::vector<Network::NetworkMessageList> returned;
    {
      std::lock_guard<std::mutex> lock(m_RecycleLock);
      returned.swap(m_Returned);
      m_HasReturned.store(false, std::memory_order_relaxed);
    }
    for (Network::NetworkMessageList& done : returned) {
      for (Network::NetworkMessage& m : done) {
        LuaRPC* lua = m.Get<LuaRPC>();
        if (lua && lua->datas && m_FreeArrays.size() < kMaxFreeArrays) {
          lua->datas->clear();
          m_FreeArrays.push_back(std::move(*lua->datas));
        }
      }
      done.clear();
      if (done.capacity() > m_FreeList.capacity()) m_FreeList.swap(done);
    }
  }
  Network::NetworkMessageList list;
  list.swap(m_FreeList);
  const CLuaUnpackInfoTable& formats = m_Shared->m_LuaUnpackInfoTable;
  // Lookups are lock-free; the entries found stay alive while the scope is open.
  CLuaUnpackInfoTable::ReadScope table(formats);
  bool lookForHandshake;
  {
    std::lock_guard<std::mutex> lock(m_Shared->lock);
    lookForHandshake = !m_EnableEncrypt;
  }
  while (buffer.DataLength() >= 2) {
    uint16_t id = 0;
    buffer.TryGet(id, 0);  // a peek: the id is consumed with its body
    if (static_cast<int32_t>(id) > RPCConnection::MAX_RPCID.load(std::memory_order_relaxed)) {
      Platform::Log::Error("=========== Get wrong rpcid big than max: " + std::to_string(id));
      return std::nullopt;
    }
    if (id >= RpcWireFormat::FirstScriptRpcId) {
      const LuaUnPackInfo& entry = table.Find(id);
      LuaRPC rpc;
      rpc.id = id;
      if (!m_FreeArrays.empty()) {
        rpc.datas.emplace(std::move(m_FreeArrays.back()));
        m_FreeArrays.pop_back();
      }
      if (entry.m_szArgFormat.empty()) {
        if (rpc.datas) {
          m_FreeArrays.push_back(std::move(*rpc.datas));
          rpc.datas.reset();
        }
        buffer.Skip(RpcWireFormat::RpcIdLength);
      } else {
        int64_t nReadLen = 0;
        if (CRPC::l_unpack(buffer, RpcWireFormat::RpcIdLength, nReadLen, entry.m_szArgFormat, rpc) < 0)
          break;  // incomplete
        buffer.Skip(static_cast<int32_t>(RpcWireFormat::RpcIdLength + nReadLen));
      }
      if (lookForHandshake && entry.m_szFuncName == "HandShakeOk") {
        if (!rpc.datas || FirstValueChar(entry.m_szArgFormat) != 'i')
          throw std::invalid_argument("HandShakeOk: the first argument is not a 32-bit integer");
        const int32_t key = (*rpc.datas)[0].Get<int32_t>();
        if (key > 255) throw std::overflow_error("Value was either too large or too small for an unsigned byte.");
        list.emplace_back(std::move(rpc));
        if (key >= 0) {
          std::lock_guard<std::mutex> lock(m_Shared->lock);
          // Without a stream there is nothing to switch, and the handshake is still looked for.
          if (!m_EnableEncrypt && m_Stream) {
            m_EnableEncrypt = true;
            m_Stream->SetNetworkEncryptCipher(static_cast<uint8_t>(key));
          }
          // The bytes behind the handshake are unscrambled (and parsed) by the stream's switch.
          return list;
        }
        continue;
      }
      list.emplace_back(std::move(rpc));
      continue;
    }
    // Engine RPC: the fixed layout of its message type.
    if (buffer.DataLength() < 4) break;
    std::shared_ptr<IEngineRpcGas2Gac> message = m_EngineRpcFactory.CreateRpc(id);
    if (!message) {
      Platform::Log::Error("=========== Get wrong rpcid in engine :" + std::to_string(id));
      return std::nullopt;
    }
    const int64_t length = message->Length();
    if (buffer.DataLength() < length) break;
    if (!message->Unpack(buffer.Data(), buffer.Offset())) break;
    const int64_t payload = message->GetPayloadSize();
    if (buffer.DataLength() < length + payload) break;
    if (payload > 0)
      message->SetPayload(Platform::ScriptBytes(buffer.ReadPtr() + length, static_cast<size_t>(payload)));
    buffer.Skip(static_cast<int32_t>(length + payload));
    list.emplace_back(std::move(message));
  }
  return list;
}

}  // namespace GameApp::Engine::RPC
