#pragma once
// Thread-safe: the network thread and what it owns (the table of streams, the network command queue,
// the loop), reached through Inst, AddCommand, GetNetworkStreamByStreamId and GetEndPointStr (any
// thread), Start and Clear (main thread). Everything else, the streams included, is network thread only.
//
// The loop runs while CAppClient::IsRunning is set (and Clear() has not stopped it): run the queued
// commands, poll every stream with a zero timeout, and when no stream did anything wait up to 20 ms
// for a stream to become ready or a command to be posted (poll over the sockets and a wake-up
// descriptor, so an idle loop costs nothing and a posted message is not held back by the wait).
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/net/CommandList.h"
#include "network/net/INetworkStream.h"

namespace GameApp::Engine::Network {

class NetworkMgr_NetworkThread {
 public:
  class TCPNetworkStream_NetworkThread;

  // The idle wait of a pass in which no stream did anything.
  static constexpr int IDLE_WAIT_MS = 20;
  // How long a connect may take before it counts as failed; 5000 ms. Tests lower it.
  inline static std::atomic<int> ConnectWaitMs{5000};
  // The send buffer of new sockets in bytes; 0 keeps the system's. Tests shrink it to force partial sends.
  inline static std::atomic<int> SocketSendBufferBytes{0};

  // The single manager, created on first use and alive for the whole process.
  static NetworkMgr_NetworkThread& Inst();

  NetworkMgr_NetworkThread();
  ~NetworkMgr_NetworkThread();
  NetworkMgr_NetworkThread(const NetworkMgr_NetworkThread&) = delete;
  NetworkMgr_NetworkThread& operator=(const NetworkMgr_NetworkThread&) = delete;

  // Main thread: Clear(), then start a new network thread.
  void Start();
  // Main thread: stop a running network thread and wait for it, shut the sending side of every stream
  // and forget them all (no event is posted), and discard the queued commands unrun (a queued send
  // gives its buffer back to the pool).
  void Clear();
  // Any thread.
  void AddCommand(CommandPtr cmd);

  // Network thread: makes a stream for the id and parser, adds it to the table and connects it; the
  // stream is returned also when the connect failed and it is already destroyed.
  std::shared_ptr<INetworkStream> CreateTCPClient(int32_t streamId, const std::string& ip, uint16_t port,
                                                  std::shared_ptr<INetworkStreamParser_NetworkThread> parser);
  // Any thread: the stream with the id, or null. Only the network thread may use the stream itself.
  std::shared_ptr<INetworkStream_NetworkThread> GetNetworkStreamByStreamId(int32_t streamId);
  // Any thread: the local (or remote) endpoint of the stream with the id, read under the table lock (a
  // stream leaves the table before its socket closes); "" when the table does not know the id.
  std::string GetEndPointStr(int32_t streamId, bool remote);
  // Network thread.
  void AddNetworkStream(std::shared_ptr<INetworkStream_NetworkThread> stream);
  void RemoveNetworkStream(const INetworkStream_NetworkThread& stream);

  // Any thread: commands waiting for the network thread (diagnostics, tests).
  size_t QueuedCommandCount() const { return m_CommandList.Count(); }
  // Whether a network thread runs (main thread).
  bool IsThreadRunning() const { return m_Thread.joinable(); }

 private:
  void Loop();
  // Polls a copy of the table; true when any stream did anything.
  bool PollAll();
  // Waits up to IDLE_WAIT_MS for a stream of the last copy or a posted command.
  void WaitIdle();
  // Shuts and forgets every stream (no event is posted).
  void CloseAll();
  void Wake();

  std::mutex m_TableLock;
  std::map<int32_t, std::shared_ptr<INetworkStream_NetworkThread>> m_Id2Stream;  // guarded by m_TableLock
  CommandList m_CommandList;
  std::thread m_Thread;  // main thread only

  std::atomic<bool> m_Stop{false};
  int m_WakeFd = -1;  // eventfd that ends the idle wait
  std::atomic<bool> m_Idle{false};
  std::atomic<bool> m_Posted{false};
  std::vector<std::shared_ptr<INetworkStream_NetworkThread>> m_PollCopy;  // network thread only
  std::vector<pollfd> m_WaitFds;                                          // network thread only
};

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
