#pragma once
// Network thread only: one non-blocking IPv4 TCP client connection (a class of NetworkMgr_NetworkThread).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/common/CBuffer.h"
#include "network/common/CBufferMgr.h"
#include "network/net/NetworkMgr_NetworkThread.h"

namespace GameApp::Engine::Network {

// Network thread only: one non-blocking IPv4 TCP client connection.
class NetworkMgr_NetworkThread::TCPNetworkStream_NetworkThread final : public INetworkStream_NetworkThread {
 public:
  // The receive buffer is made directly (1024 bytes, limit 524288), not taken from the pool.
  TCPNetworkStream_NetworkThread(int32_t streamId, std::shared_ptr<INetworkStreamParser_NetworkThread> parser,
                                 NetworkMgr_NetworkThread& owner);
  ~TCPNetworkStream_NetworkThread() override;

  // Connects with a readiness wait of ConnectWaitMs (the thread serves nothing else meanwhile); a
  // failure (refused, unanswered, bad address) posts OnConnectFailed_MainThread when the wait ends and
  // destroys the stream.
  void Connect(const std::string& ip, uint16_t port);

  int32_t GetStreamId() const override { return m_StreamId; }
  // Queued when connected and the sending side is open; otherwise dropped (back to the pool).
  void Send(Common::CBufferPtr data) override;
  // Shuts the sending side once the buffers already queued have been written.
  void Shutdown() override;
  void CloseRecv() override;
  // Once: both keys become `cipher`, the unread received bytes are unscrambled and parsed at once.
  void SetNetworkEncryptCipher(uint8_t cipher) override;
  // Not supported on this side: throws std::logic_error("not implement DropSend").
  void DropSend(bool drop) override;
  bool IsSendClosed() const override { return m_SendClosed; }
  bool IsRecClosed() const override { return m_RecvClosed; }

  bool Poll() override;
  std::string GetLocalEndPointStr() const override;
  std::string GetRemoteEndPointStr() const override;
  int WaitDescriptor(short* events) const override;
  void CloseForExit() override;

  bool IsConnected() const { return m_Connected; }
  bool IsDestroyed() const { return m_Destroyed; }
  const Common::CBuffer& RecvBuffer() const { return m_RecvBuffer; }

 private:
  bool NeedCheckRead();
  bool NeedCheckWrite() const { return !m_Connected || !m_SendList.empty(); }
  // Until the first writable poll confirms the connection, an error condition means connect failed.
  bool NeedCheckError() const { return !m_Connected; }
  void OnRead();
  void OnWrite();
  void OnError();
  void TryDestroy();
  void Destroy();
  // Runs the parser over the receive buffer and posts its messages; drops the stream on a null result.
  void ParseAndPost();
  // Writes queued buffers until the socket would block; throws std::system_error on a socket failure.
  void WriteQueued();
  void ShutSocketSend();
  void PostLost();
  void PollError(const char* what);

  const int32_t m_StreamId;
  std::shared_ptr<INetworkStreamParser_NetworkThread> m_Parser;
  NetworkMgr_NetworkThread& m_Owner;
  // Read from the main thread under the owner's table lock (endpoint strings).
  std::atomic<int> m_Socket{-1};
  uint8_t m_ReadCipher = 0;
  uint8_t m_WriteCipher = 0;
  // The buffer at the head of the send queue has already been through the scrambling step, or has
  // started going out: its remaining bytes are sent as they are.
  bool m_IsFirstWriteBufferEncrypted = false;
  bool m_EnableEncrypt = false;
  bool m_Connected = false;
  bool m_RecvClosed = false;
  bool m_SendClosed = false;
  bool m_Destroyed = false;
  bool m_SocketSendShut = false;  // shutdown(SHUT_WR) done
  bool m_LostPosted = false;      // the one connect-failed or disconnected event is out
  std::vector<Common::CBufferPtr> m_SendList;
  Common::CBuffer m_RecvBuffer;
};

}  // namespace GameApp::Engine::Network
