#pragma once
// The application client's process-wide slots, shared by the network thread, the RPC connection and the
// main script host. CAppClient (network/CAppClient.h) inherits them, so they read as CAppClient::Inst,
// CAppClient::IsRunning and CAppClient::GasConn; the layers below the application client include only
// this file. IsRunning is atomic (written on the main thread, read by the network thread at the top of
// every pass of its loop); Inst and GasConn are main thread only.
#include <atomic>

namespace GameApp::Engine {

class CAppClient;
namespace RPC {
class RPCConnection;
}

class CAppClientState {
 public:
  // The client made last (not owned; cleared when that client is destroyed).
  inline static CAppClient* Inst = nullptr;
  // The network thread runs its loop while this is true.
  inline static std::atomic<bool> IsRunning{false};
  // The game-server connection the scripts registered (not owned; a connection clears it when destroyed).
  inline static RPC::RPCConnection* GasConn = nullptr;
  // No effect; RPCConnection::RegisterGameServerCommand forwards here.
  static void RegisterServerCommand(RPC::RPCConnection*) {}

 protected:
  CAppClientState() = default;
};

}  // namespace GameApp::Engine
