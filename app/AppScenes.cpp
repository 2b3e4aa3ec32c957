#include "app/AppScenes.h"

#include <cmath>

#include "app/BindingOrder.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/script/Binder.h"
#include "platform/uikit/EventSystem.h"
#include "startup/StartupScenes.h"
#include "startup/StartupUi.h"

namespace GameHost {
namespace {

Startup::StartupOptions ToStartupOptions(const AppOptions& options) {
  Startup::StartupOptions s;
  if (options.debugPort) s.debugPort = *options.debugPort;
  if (options.debugWait) {
    switch (options.debugWait->kind) {
      case DebugWait::Kind::Off: s.waitDebug = false; break;
      case DebugWait::Kind::Forever:
        s.waitDebug = true;
        s.waitDebugTime = 0;  // 0 or less: no limit
        break;
      case DebugWait::Kind::Seconds:
        s.waitDebug = true;
        // Whole seconds, at least 1 (0 would mean no limit).
        s.waitDebugTime = static_cast<int32_t>(std::fmax(1.0, std::ceil(options.debugWait->seconds)));
        break;
    }
  }
  return s;
}

// At the end of the first frame (layout done, LogoStart's first frame over), when the consent scene
// shows its agreement: with --consent, press its button through the pointer event system (the click
// lands in the next frame's input); without, say that start-up now waits for the user.
void HandleConsentPanel(Platform::Engine& engine, std::optional<ConsentChoice> choice) {
  auto token = std::make_shared<int64_t>(0);
  *token = engine.AddPhaseHook(Platform::FramePhase::EndOfFrame, [&engine, choice, token] {
    engine.RemovePhaseHook(*token);
    if (!choice) {
      if (Platform::GameObject::Find("ProtocalPanel/BtnAccept"))  // consent already stored: no panel
        Platform::Log::Info(
            "[gamehost] waiting for consent: the agreement panel waits for accept or decline, without a time "
            "limit (--consent accept|decline answers it)");
      return;
    }
    const char* path = *choice == ConsentChoice::Accept ? "ProtocalPanel/BtnAccept" : "ProtocalPanel/BtnCancel";
    Platform::GameObject* button = Platform::GameObject::Find(path);
    float x = 0, y = 0;
    if (!button || !Startup::ScreenCentre(button, x, y)) return;  // consent already stored: no panel
    Platform::Log::Info(std::string("[gamehost] --consent ") +
                        (*choice == ConsentChoice::Accept ? "accept" : "decline"));
    Platform::EventSystem::Current()->InjectClick({x, y});
  });
}

}  // namespace

void RegisterBindings() { AddAllBindings(); }

int RegisterScenes(Platform::Engine& engine, const AppOptions& options) {
  int first = Startup::RegisterStartupScenes(engine.GetScenes(), ToStartupOptions(options));
  HandleConsentPanel(engine, options.consent);
  return first;
}

}  // namespace GameHost
