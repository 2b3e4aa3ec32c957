#pragma once
// Main thread only: the main-thread proxy of a stream as its event commands see it.
#include "network/net/INetworkStream.h"
#include "network/net/NetworkMessage.h"

namespace GameApp::Engine::Network {

class INetworkStream_MainThread : public INetworkStream {
 public:
  virtual void OnConnected() = 0;
  virtual void OnConnectFailed() = 0;
  virtual void OnDisconnected() = 0;
  // The owner may take the message (std::move) or leave it; what it leaves is reused.
  virtual void OnDataReceived(NetworkMessage&& data) = 0;
};

}  // namespace GameApp::Engine::Network
