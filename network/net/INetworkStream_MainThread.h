#pragma once
// Main thread only: the main-thread proxy of a stream as its event commands see it, and the owner's
// handler of its events.
#include "network/net/INetworkStream.h"

namespace GameApp::Engine::Network {

class INetworkStream_MainThread : public INetworkStream {
 public:
  virtual void OnConnected() = 0;
  virtual void OnConnectFailed() = 0;
  virtual void OnDisconnected() = 0;
  virtual void OnDataReceived(NetworkMessage data) = 0;
};

// Implemented by a stream's owner; each call gets the proxy that raised it.
class INetworkStreamHandler_MainThread {
 public:
  virtual ~INetworkStreamHandler_MainThread() = default;
  virtual void OnConnected(INetworkStream& stream) = 0;
  virtual void OnConnectFailed(INetworkStream& stream) = 0;
  virtual void OnDisconnected(INetworkStream& stream) = 0;
  virtual void OnDataReceived(INetworkStream& stream, NetworkMessage data) = 0;
};

}  // namespace GameApp::Engine::Network
