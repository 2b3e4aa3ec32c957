#pragma once
// Network thread only (but see EncryptEnabled and SwitchEncrypt): the stream parser of a connection (a
// class of RPCConnection).
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>
#include <optional>

#include "network/net/INetworkStreamParser_NetworkThread.h"
#include "network/rpc/EngineRpc.h"
#include "network/rpc/RPCConnection.h"

namespace GameApp::Engine::RPC {

// Network thread: splits one stream's bytes into messages; keeps no bytes between calls. Holds the
// connection's shared state (not the connection), so it stays valid while its stream lives.
class RPCConnection::RPCStreamParser_NetworkThread final : public Network::INetworkStreamParser_NetworkThread {
 public:
  RPCStreamParser_NetworkThread(std::shared_ptr<SharedState> shared, std::shared_ptr<Network::INetworkStream> stream);
  std::optional<Network::NetworkMessageList> RPCParser(Common::CBuffer& buffer) override;
  // Any thread: the value arrays of the returned messages are reused by later parses (no allocation per
  // message in steady state beyond the texts and byte blocks the messages hold).
  void Recycle(Network::NetworkMessageList&& list) override;

  // Whether this stream has switched to scrambling (takes the shared lock).
  bool EncryptEnabled() const;
  // Switches this stream once (takes the shared lock; the switch is posted under it).
  void SwitchEncrypt(uint8_t cipher);
  // REQUIRES: the shared lock is held.
  void SetStreamLocked(std::shared_ptr<Network::INetworkStream> stream) { m_Stream = std::move(stream); }

 private:
  std::shared_ptr<SharedState> m_Shared;
  EngineRpcFactory m_EngineRpcFactory;
  // This stream's handshake state; guarded by m_Shared->lock.
  bool m_EnableEncrypt = false;
  std::shared_ptr<Network::INetworkStream> m_Stream;
  // Lists handed back, waiting for the next parse; guarded by m_RecycleLock.
  std::mutex m_RecycleLock;
  std::vector<Network::NetworkMessageList> m_Returned;
  std::atomic<bool> m_HasReturned{false};
  // Network thread only: emptied value arrays and an emptied list, ready for reuse.
  std::vector<Platform::ScriptArray> m_FreeArrays;
  Network::NetworkMessageList m_FreeList;
};

}  // namespace GameApp::Engine::RPC
