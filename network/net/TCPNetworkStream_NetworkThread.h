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
#include "network/net/SendQueue.h"

namespace GameApp::Engine::Network {

// Network thread only: one non-blocking IPv4 TCP client connection.
class NetworkMgr_NetworkThread::TCPNetworkStream_NetworkThread final : public INetworkStream_NetworkThread {
 public:
  // The receive buffer is made directly (1024 bytes), not taken from the pool. Its limit is one byte
  // more than a pooled buffer's, since a buffer holds one byte back on the receive path: a message as
  // large as the packer accepts (524,288 bytes) can be received.
  TCPNetworkStream_NetworkThread(int32_t streamId, std::shared_ptr<INetworkStreamParser_NetworkThread> parser,
                                 NetworkMgr_NetworkThread& owner);
  ~TCPNetworkStream_NetworkThread() override;

  // Connects with a readiness wait of ConnectWaitMs (the thread serves nothing else meanwhile); a
  // failure (refused, unanswered, bad address) posts OnConnectFailed_MainThread when the wait ends and
  // destroys the stream.
  void Connect(const std::string& ip, uint16_t port);

  int32_t GetStreamId() const override { return m_StreamId; }
  // Copies the buffer's bytes into the send queue when connected and the sending side is open, and gives
  // the buffer back to the pool either way. Past MaxQueuedSendBytes queued, the stream is dropped.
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
  bool NeedCheckWrite() const { return !m_Connected || !m_SendList.Empty(); }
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
  // Logs why the stream cannot go on, then OnError().
  void Drop(const std::string& why);
  void DropFull();

  const int32_t m_StreamId;
  std::shared_ptr<INetworkStreamParser_NetworkThread> m_Parser;
  NetworkMgr_NetworkThread& m_Owner;
  // Read from the main thread under the owner's table lock (endpoint strings).
  std::atomic<int> m_Socket{-1};
  uint8_t m_ReadCipher = 0;
  uint8_t m_WriteCipher = 0;
  bool m_EnableEncrypt = false;
  bool m_Connected = false;
  bool m_RecvClosed = false;
  bool m_SendClosed = false;
  bool m_Destroyed = false;
  bool m_SocketSendShut = false;  // shutdown(SHUT_WR) done
  bool m_LostPosted = false;      // the one connect-failed or disconnected event is out
  SendQueue m_SendList;
  Common::CBuffer m_RecvBuffer;
};

}  // namespace GameApp::Engine::Network
