#pragma once
// Main thread only (but see SetNetworkEncryptCipher): the main-thread proxy of one stream (a class of
// NetworkMgr_MainThread).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "network/net/INetworkStreamHandler_MainThread.h"
#include "network/net/NetworkCommands_NetworkThread.h"
#include "network/net/NetworkMgr_MainThread.h"

namespace GameApp::Engine::Network {

// Main thread only (but see SetNetworkEncryptCipher): the proxy of one stream. Stays safe to use after
// it left the table: a send is refused with its log line, shutting either side does nothing more, and
// a scrambling switch is still posted for its id.
class NetworkMgr_MainThread::NetworkStream_MainThread final
    : public INetworkStream_MainThread,
      public std::enable_shared_from_this<NetworkStream_MainThread> {
 public:
  NetworkStream_MainThread(int32_t streamId, const std::string& ip, uint16_t port,
                           std::shared_ptr<INetworkStreamHandler_MainThread> handler);

  int32_t GetStreamId() const override { return m_StreamId; }
  // Posts the buffer to the network thread unless the sending side is shut or the send block is on;
  // a refused buffer is logged and given back to the pool.
  void Send(Common::CBufferPtr data) override;
  void Shutdown() override;
  void CloseRecv() override;
  // Any thread: posts the switch for this id.
  void SetNetworkEncryptCipher(uint8_t cipher) override;
  void DropSend(bool drop) override { m_DropSend = drop; }
  bool IsSendClosed() const override { return m_SendClosed; }
  bool IsRecClosed() const override { return m_RecvClosed; }

  void OnConnected() override;
  void OnConnectFailed() override { Destroy(); }
  void OnDisconnected() override { Destroy(); }
  void OnDataReceived(NetworkMessage&& data) override;

  // Gives the owner its one lost-connection callback, marks both sides shut and leaves the table.
  void Destroy();
  void TryDestroy();

  bool IsConnected() const { return m_Connected; }
  bool IsDropSend() const { return m_DropSend; }

 private:
  const int32_t m_StreamId;
  std::shared_ptr<INetworkStreamHandler_MainThread> m_Handler;
  bool m_Connected = false;
  bool m_RecvClosed = false;
  bool m_SendClosed = false;
  bool m_DropSend = false;
  bool m_bLostConnHandled = false;
  // The batch of the send command that waits in the network queue, while no other command of this
  // stream was posted after it (m_Epoch counts those posts, from any thread): sends join it instead of
  // posting a command each, and never overtake a command posted after them.
  std::shared_ptr<SendBatch> m_SendBatch;
  uint64_t m_SendBatchEpoch = 0;
  std::atomic<uint64_t> m_Epoch{0};
};

}  // namespace GameApp::Engine::Network
