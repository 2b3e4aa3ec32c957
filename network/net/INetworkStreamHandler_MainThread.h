#pragma once
// Main thread only: the owner's handler of a stream's events.
#include "network/net/INetworkStream.h"
#include "network/net/NetworkMessage.h"

namespace GameApp::Engine::Network {

// Implemented by a stream's owner; each call gets the proxy that raised it.
class INetworkStreamHandler_MainThread {
 public:
  virtual ~INetworkStreamHandler_MainThread() = default;
  virtual void OnConnected(INetworkStream& stream) = 0;
  virtual void OnConnectFailed(INetworkStream& stream) = 0;
  virtual void OnDisconnected(INetworkStream& stream) = 0;
  // The handler may take the message (std::move) or leave it; what it leaves is reused.
  virtual void OnDataReceived(INetworkStream& stream, NetworkMessage&& data) = 0;
};

}  // namespace GameApp::Engine::Network
