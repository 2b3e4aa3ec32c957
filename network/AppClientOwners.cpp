/*
 * Turns a plain client pointer back into its shared owner through a list of weak references, which
 * don't keep a client alive. Each access to the list first drops expired entries, and Keep ignores
 * null and clients already listed.
 */
#include "network/AppClientOwners.h"

#include <algorithm>
#include <vector>

#include "network/CAppClient.h"

namespace GameApp::Engine {
namespace {

std::vector<std::weak_ptr<CAppClient>>& Owners() {
  static std::vector<std::weak_ptr<CAppClient>> owners;
  std::erase_if(owners, [](const auto& w) { return w.expired(); });
  return owners;
}

}  // namespace

std::shared_ptr<CAppClient> AppClientOwners::Make() {
  auto client = std::make_shared<CAppClient>();
  Keep(client);
  return client;
}

void AppClientOwners::Keep(std::shared_ptr<CAppClient> client) {
  if (client && !Find(client.get())) Owners().push_back(client);
}

std::shared_ptr<CAppClient> AppClientOwners::Find(const CAppClient* client) {
  if (!client) return nullptr;
  for (const auto& w : Owners())
    if (auto owner = w.lock(); owner.get() == client) return owner;
  return nullptr;
}

}  // namespace GameApp::Engine
