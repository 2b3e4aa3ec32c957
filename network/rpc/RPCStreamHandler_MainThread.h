#pragma once
// Main thread only: the stream handler of a connection (a class of RPCConnection).
#include <memory>

#include "network/net/INetworkStreamHandler_MainThread.h"
#include "network/rpc/RPCConnection.h"

namespace GameApp::Engine::RPC {

// Main thread: hands a stream's events to its connection (nothing once the connection is gone).
// The handler Connect makes drops the messages of a stream the connection has already forgotten.
class RPCConnection::RPCStreamHandler_MainThread final : public Network::INetworkStreamHandler_MainThread {
 public:
  RPCStreamHandler_MainThread(std::shared_ptr<RPCConnection*> conn, bool currentStreamOnly)
      : m_Conn(std::move(conn)), m_CurrentStreamOnly(currentStreamOnly) {}
  void OnConnected(Network::INetworkStream& stream) override;
  void OnConnectFailed(Network::INetworkStream& stream) override;
  void OnDisconnected(Network::INetworkStream& stream) override;
  void OnDataReceived(Network::INetworkStream& stream, Network::NetworkMessage&& data) override;

 private:
  std::shared_ptr<RPCConnection*> m_Conn;
  bool m_CurrentStreamOnly;
};

}  // namespace GameApp::Engine::RPC
