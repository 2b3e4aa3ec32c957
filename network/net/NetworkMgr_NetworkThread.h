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
#include "network/net/INetworkStreamParser_NetworkThread.h"
#include "network/net/INetworkStream_NetworkThread.h"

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
  // The most bytes a stream may hold waiting to be sent: 4 MiB, eight messages of the largest size. A
  // peer that stops reading makes the queue grow; past this the stream is dropped (logged, one
  // disconnected event) instead of holding memory without bound. A setting for the whole process.
  inline static std::atomic<int> MaxQueuedSendBytes{4 * 1024 * 1024};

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

}  // namespace GameApp::Engine::Network
