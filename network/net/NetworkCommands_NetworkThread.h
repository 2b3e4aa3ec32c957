#pragma once
// The commands the main side posts to the network thread. Each runs on the network thread and acts on
// the stream with its id; an id the table no longer knows does nothing. Move-only one-shots.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include <string>

#include "network/net/ICommand.h"
#include "network/common/CBufferMgr.h"
#include "network/net/INetworkStreamParser_NetworkThread.h"

namespace GameApp::Engine::Network {

class CreateTCPClient_NetworkThread final : public ICommand {
 public:
  CreateTCPClient_NetworkThread(int32_t streamId, std::string ip, uint16_t port,
                                std::shared_ptr<INetworkStreamParser_NetworkThread> parser)
      : m_StreamId(streamId), m_IP(std::move(ip)), m_Port(port), m_Parser(std::move(parser)) {}
  void Execute() override;

  int32_t m_StreamId;
  std::string m_IP;
  uint16_t m_Port;
  std::shared_ptr<INetworkStreamParser_NetworkThread> m_Parser;
};

// Thread-safe: the buffers a main-thread proxy sends while its one send command waits in the network
// queue. The proxy appends until the command has taken them; later sends start a new batch.
struct SendBatch {
  std::mutex lock;
  std::vector<Common::CBufferPtr> buffers;  // guarded by lock; each held for a send (CBufferMgr::HoldForSend)
  bool taken = false;                       // guarded by lock
  // Appends unless the command has taken the batch already; false then.
  bool TryAppend(Common::CBufferPtr buffer);
  // The buffers, once; later appends are refused.
  std::vector<Common::CBufferPtr> Take();
};

// Travels with its buffer (or a batch of them, in order): a buffer is marked as held by a send until the
// stream gives it back, and a command destroyed unrun (or one whose stream is gone) gives it back itself.
class Send_NetworkThread final : public ICommand {
 public:
  Send_NetworkThread(int32_t streamId, Common::CBufferPtr data);
  Send_NetworkThread(int32_t streamId, std::shared_ptr<SendBatch> batch) : m_StreamId(streamId), m_Batch(std::move(batch)) {}
  ~Send_NetworkThread() override;
  Send_NetworkThread(const Send_NetworkThread&) = delete;
  Send_NetworkThread& operator=(const Send_NetworkThread&) = delete;
  void Execute() override;

  int32_t m_StreamId;
  Common::CBufferPtr m_Data;
  std::shared_ptr<SendBatch> m_Batch;
};

class Shutdown_NetworkThread final : public ICommand {
 public:
  explicit Shutdown_NetworkThread(int32_t streamId) : m_StreamId(streamId) {}
  void Execute() override;
  int32_t m_StreamId;
};

class CloseRecv_NetworkThread final : public ICommand {
 public:
  explicit CloseRecv_NetworkThread(int32_t streamId) : m_StreamId(streamId) {}
  void Execute() override;
  int32_t m_StreamId;
};

class SetNetworkEncryptCipher_NetworkThread final : public ICommand {
 public:
  SetNetworkEncryptCipher_NetworkThread(int32_t streamId, uint8_t cipher) : m_StreamId(streamId), m_Cipher(cipher) {}
  void Execute() override;
  int32_t m_StreamId;
  uint8_t m_Cipher;
};

}  // namespace GameApp::Engine::Network
