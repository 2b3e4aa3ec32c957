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
#include "network/net/INetworkStreamHandler_MainThread.h"
#include "network/net/INetworkStreamParser_NetworkThread.h"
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

}  // namespace GameApp::Engine::Network
