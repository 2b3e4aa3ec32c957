// The engine services the start-up scripts use that the platform's own bindings do not bind yet:
// Platform.Application (quit, the persistent and streaming-assets folders, open URL) and
// Platform.File (what an update script writes into the persistent data folder, such as the resource
// version file after its version check). A second binding of either name fails loudly at
// registration, so the day the platform binds them, this file goes.
#include <string>

#include "platform/engine/Device.h"
#include "platform/script/Binder.h"
#include "startup/DataFile.h"
#include "startup/bindings.h"

namespace {

// Statics only.
struct ApplicationFacade {};
struct FileFacade {};

}  // namespace

void RegisterStartupPlatformBindings(Platform::Binder& binder) {
  binder.Class<ApplicationFacade>("Platform.Application")
      .StaticMethod("Quit", [] { Platform::Application::Quit(); })
      .ReadonlyStaticProperty("persistentDataPath", [] { return Platform::Application::PersistentDataPath(); })
      .ReadonlyStaticProperty("streamingAssetsPath", [] { return Platform::Application::StreamingAssetsPath(); })
      .StaticMethod("OpenURL", [](std::string url) { Platform::Application::OpenURL(std::move(url)); });
  binder.Class<FileFacade>("Platform.File")
      // UTF-8 without a byte-order mark, written whole or not at all, and only inside the persistent
      // data folder; the folder must exist.
      .StaticMethod("WriteAllText", [](const std::string& path, const std::string& text) {
        Startup::WriteFileAtomically(Startup::InsideDataFolder(path), text);
      });
}
