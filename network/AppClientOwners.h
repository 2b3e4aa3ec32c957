#pragma once
// The owners of the application clients, so that the scripts can be handed CAppClient::Inst (which the
// network layer keeps as a plain pointer) with its shared owner. Main thread only.
#include <memory>

namespace GameApp::Engine {

class CAppClient;

class AppClientOwners {
 public:
  // A new client (it becomes CAppClient::Inst), kept here while anyone owns it.
  static std::shared_ptr<CAppClient> Make();
  static void Keep(std::shared_ptr<CAppClient> client);
  // The owner of `client`, or null when it is not one of the clients known here.
  static std::shared_ptr<CAppClient> Find(const CAppClient* client);
};

}  // namespace GameApp::Engine
