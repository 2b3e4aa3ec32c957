#pragma once
// The main script host: once the update script has finished (AppStart calls SetStart), it preloads the
// persistent script tree, builds the main script environment (optionally waiting for a debugger),
// registers the callback shapes, creates and starts the application client and calls the export
// `mainEntry` of "JavaScript/main-entry.mjs". From then on it drives the scripts and the network pump
// every frame, forwards pause, focus and quit, and tears everything down when destroyed.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/BuildSettings.h"

namespace Platform {
class ScriptEnv;
}
namespace GameApp::Engine {
class CAppClient;
}
namespace JavascriptUtils {
class JavascriptLoader;
}
class LoadingView;

class JsEntry : public Platform::Behaviour {
 public:
  std::shared_ptr<Platform::ScriptEnv> jsEnv;
  std::function<void()> JsUpdate;
  std::function<void()> JsDestroy;
  std::function<void()> JsQuit;
  std::function<void(bool)> JsApplicationPause;
  std::function<void(bool)> JsApplicationFocus;
  bool UpdateTestClient = false;
  bool waitDebug = true;
  // Seconds; 0 or less waits for the debugger without limit.
  int32_t waitDebugTime = BuildSettings::DefaultDebugWaitSeconds;
  int32_t debugPort = BuildSettings::DefaultDebugPort;

  ~JsEntry() override;

  // Starts the start routine and returns at its first wait. A second call is ignored with a warning.
  void SetStart();
  void setTestClient(bool value) { UpdateTestClient = value; }
  void LowMemoryNotification();
  void HostGC();
  // Takes the callback and neither stores nor calls it.
  void SetErrorCallback(std::function<void(std::string)> callback);

  bool IsStart() const { return m_IsStart; }
  const std::shared_ptr<JavascriptUtils::JavascriptLoader>& GetJavascriptLoader() const { return m_JavascriptLoader; }

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  Platform::Routine StartRoutine();
  void UsingDelegate();
  void UsingAction();

  bool m_IsStart = false;
  Platform::Handle<LoadingView> m_LoadingView;
  std::shared_ptr<JavascriptUtils::JavascriptLoader> m_JavascriptLoader;
  std::shared_ptr<GameApp::Engine::CAppClient> m_AppClient;  // the client this host made
  std::shared_ptr<bool> m_hostGone = std::make_shared<bool>(false);  // set by the teardown
};
