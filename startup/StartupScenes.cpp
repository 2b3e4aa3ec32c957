/*
 * Registers a builder for each start-up scene; the objects are created when a builder runs, not at
 * registration.
 */
#include "startup/StartupScenes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/uikit/RectTransform.h"
#include "startup/AppStart.h"
#include "startup/JsEntry.h"
#include "startup/StartupUi.h"

namespace Startup {

int RegisterStartupScenes(Platform::SceneSystem& scenes, const StartupOptions& options) {
  int logo = scenes.RegisterScene("Logo", [](Platform::Scene&) { BuildLogoScene(); });
  // The options are captured by value because the builder may run after the caller's object is
  // gone.
  scenes.RegisterScene("Main", [options](Platform::Scene&) {
    Platform::RectTransform* canvas = BuildRootCanvas();
    BuildLoadingView(canvas);
    Platform::GameObject* entry = Platform::GameObject::Create("Entry");
    JsEntry* js = entry->AddComponent<JsEntry>();
    // An empty option leaves the component's own value, while a present 0 or false is applied. The
    // fields are set before AppStart joins the object.
    if (options.debugPort) js->debugPort = *options.debugPort;
    if (options.waitDebug) js->waitDebug = *options.waitDebug;
    if (options.waitDebugTime) js->waitDebugTime = *options.waitDebugTime;
    entry->AddComponent<AppStart>();
  });
  // The preloader's scene: a marker object the scripts can look for.
  scenes.RegisterScene("SceneLoading", [](Platform::Scene&) { Platform::GameObject::Create("SceneLoadingRoot"); });
  return logo;
}

}  // namespace Startup
