// Platform.Application for the start-up scripts (quit, the persistent and streaming-assets folders, open
// URL). Registered only when no other folder has bound it.
#include <string>

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/script/Binder.h"
#include "startup/EngineObjectBinding.h"
#include "startup/bindings.h"

namespace {

// Platform.Application: statics only.
struct ApplicationFacade {};

}  // namespace

void RegisterStartupPlatformBindings(Platform::Binder& binder) {
  if (!binder.FindClass(typeid(ApplicationFacade))) {
    binder.Class<ApplicationFacade>("Platform.Application")
        .StaticMethod("Quit", [] { Platform::Application::Quit(); })
        .ReadonlyStaticProperty("persistentDataPath", [] { return Platform::Application::PersistentDataPath(); })
        .ReadonlyStaticProperty("streamingAssetsPath", [] { return Platform::Application::StreamingAssetsPath(); })
        .StaticMethod("OpenURL", [](std::string url) { Platform::Application::OpenURL(std::move(url)); });
  }
}
