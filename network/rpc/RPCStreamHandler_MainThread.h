#pragma once
// Main thread only: the stream handler of a connection (a class of RPCConnection).
#include <memory>

#include "network/net/INetworkStreamHandler_MainThread.h"
#include "network/rpc/RPCConnection.h"

namespace GameApp::Engine::RPC {

// Main thread: hands a stream's events to its connection (nothing once the connection is gone).
// Messages of a stream that the connection has already forgotten are dropped.
class RPCConnection::RPCStreamHandler_MainThread final : public Network::INetworkStreamHandler_MainThread {
 public:
  explicit RPCStreamHandler_MainThread(std::shared_ptr<RPCConnection*> conn) : m_Conn(std::move(conn)) {}
  void OnConnected(Network::INetworkStream& stream) override;
  void OnConnectFailed(Network::INetworkStream& stream) override;
  void OnDisconnected(Network::INetworkStream& stream) override;
  void OnDataReceived(Network::INetworkStream& stream, Network::NetworkMessage data) override;

 private:
  std::shared_ptr<RPCConnection*> m_Conn;
};

}  // namespace GameApp::Engine::RPC
