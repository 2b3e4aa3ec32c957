#include "app/AppScenes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Package.h"
#include "platform/engine/SceneManager.h"

namespace GameHost {
namespace {

// Stands in for the start-up scenes until they are registered here: says that the package opened.
class PlaceholderStart : public Platform::Behaviour {
 protected:
  void Start() override {
    Platform::Package* package = Platform::Engine::Current()->GetPackage();
    Platform::Log::Info("[gamehost] package " + (package ? package->Path().string() : std::string("(none)")) +
                        " opened; no start-up scenes are registered yet");
  }
};

}  // namespace

int RegisterScenes(Platform::Engine& engine, const AppOptions& options) {
  (void)options;  // the start-up scenes read the consent and debugger options
  return engine.GetScenes().RegisterScene("Placeholder", [](Platform::Scene&) {
    Platform::GameObject::Create("Placeholder")->AddComponent<PlaceholderStart>();
  });
}

}  // namespace GameHost
