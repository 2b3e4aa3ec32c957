#include "startup/AppClientOwners.h"

#include <algorithm>
#include <vector>

#include "network/CAppClient.h"

namespace Startup {
namespace {

std::vector<std::weak_ptr<GameApp::Engine::CAppClient>>& Owners() {
  static std::vector<std::weak_ptr<GameApp::Engine::CAppClient>> owners;
  std::erase_if(owners, [](const auto& w) { return w.expired(); });
  return owners;
}

}  // namespace

std::shared_ptr<GameApp::Engine::CAppClient> AppClientOwners::Make() {
  auto client = std::make_shared<GameApp::Engine::CAppClient>();
  Keep(client);
  return client;
}

void AppClientOwners::Keep(std::shared_ptr<GameApp::Engine::CAppClient> client) {
  if (client && !Find(client.get())) Owners().push_back(client);
}

std::shared_ptr<GameApp::Engine::CAppClient> AppClientOwners::Find(const GameApp::Engine::CAppClient* client) {
  if (!client) return nullptr;
  for (const auto& w : Owners())
    if (auto owner = w.lock(); owner.get() == client) return owner;
  return nullptr;
}

}  // namespace Startup
