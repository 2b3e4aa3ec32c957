#pragma once
// Main thread only: the main-thread side of the network layer (stream ids, the table of proxies, the
// main-thread command queue), except AddCommand (any thread: the network thread posts its events)
// and a proxy's SetNetworkEncryptCipher (the parser calls it on the network thread at the handshake;
// it reads only the immutable stream id and posts a command).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "network/net/CommandList.h"
#include "network/net/INetworkStream_MainThread.h"

namespace GameApp::Engine::Network {

class NetworkMgr_MainThread {
 public:
  class NetworkStream_MainThread;

  // The single manager, created on first use and alive for the whole process.
  static NetworkMgr_MainThread& Inst();

  NetworkMgr_MainThread() = default;
  NetworkMgr_MainThread(const NetworkMgr_MainThread&) = delete;
  NetworkMgr_MainThread& operator=(const NetworkMgr_MainThread&) = delete;

  // The id the next stream gets, then advanced: 1, 2, ...; never given twice.
  int32_t GenerateStreamId() { return m_NextStreamId++; }
  // Makes a proxy with the next id and `handler`, adds it to the table, posts the create command to
  // the network thread and returns the proxy.
  std::shared_ptr<INetworkStream> CreateTCPClient(const std::string& ip, uint16_t port,
                                                  std::shared_ptr<INetworkStreamHandler_MainThread> handler,
                                                  std::shared_ptr<INetworkStreamParser_NetworkThread> parser);
  void AddMainStream(std::shared_ptr<INetworkStream_MainThread> stream);
  void RemoveMainStream(const INetworkStream_MainThread& stream);
  std::shared_ptr<INetworkStream_MainThread> GetMainStreamByStreamId(int32_t streamId) const;
  // Any thread.
  void AddCommand(CommandPtr cmd) { m_CommandList.AddCommand(std::move(cmd)); }
  // Runs the main-thread queue once; CAppClient::Update calls it every frame. A callback that runs
  // Loop again meanwhile runs only what was posted after this run began.
  void Loop();

 private:
  int32_t m_NextStreamId = 1;
  std::map<int32_t, std::shared_ptr<INetworkStream_MainThread>> m_Id2Stream;
  CommandList m_CommandList;
};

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
  void OnDataReceived(NetworkMessage data) override;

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
};

}  // namespace GameApp::Engine::Network
