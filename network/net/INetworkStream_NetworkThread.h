#pragma once
// Network thread only (but see the endpoint strings): a stream as the network thread drives it.
#include <poll.h>

#include <string>

#include "network/net/INetworkStream.h"

namespace GameApp::Engine::Network {

// Network thread only: the stream as the network thread drives it.
class INetworkStream_NetworkThread : public INetworkStream {
 public:
  // One readiness pass; true when anything happened.
  virtual bool Poll() = 0;
  // "a.b.c.d:port", or "" when the socket has no such endpoint. Also called from the main thread under
  // the manager's table lock (NetworkMgr_NetworkThread::GetEndPointStr).
  virtual std::string GetLocalEndPointStr() const = 0;
  virtual std::string GetRemoteEndPointStr() const = 0;

  // Host only. The descriptor and events the idle wait of the loop watches for this stream (-1: none).
  virtual int WaitDescriptor(short* events) const {
    *events = 0;
    return -1;
  }
  // Host only, at the loop's exit and in Clear(): write what the queue holds as far as the socket takes
  // it now, shut the sending side and destroy the stream without posting any event.
  virtual void CloseForExit() { Shutdown(); }
};

}  // namespace GameApp::Engine::Network
