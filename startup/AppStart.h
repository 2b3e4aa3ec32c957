#pragma once
// The start-up host of scene "Main", on the same object as JsEntry: starts the crash-report SDK, keeps
// the screen on, reports the start-up milestones, seeds "app-update.js" into the persistent script
// folder, runs it in the update-script environment and, once it reports completion, starts JsEntry
// 0.2 s later. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Platform {
class ScriptEnv;
}
class JsEntry;
class LoadingView;
class UpdateJavaScriptLoader;

class AppStart : public Platform::Behaviour {
 public:
  std::function<void()> JsUpdate;
  std::function<void()> JsDestroy;

  ~AppStart() override;

  // The update script has finished: event 100003, then JsEntry::SetStart 0.2 s later. A second call
  // is ignored with a warning.
  void UpdateComplete();
  // Runs the update script again from scratch at the end of this frame.
  void ClearRunUpdateJs();

  const std::string& UpdateJsRootPath() const { return m_UpdateJsRootPath; }
  const std::string& UpdateJsPath() const { return m_UpdateJsPath; }
  const std::shared_ptr<Platform::ScriptEnv>& UpdateJsEnv() const { return m_JsEnv; }

  // A seed that keeps failing is not reloaded forever: after this many failures in a row of the
  // package's own update script, AppStart stops reloading "Logo".
  static constexpr int MAX_SEED_FAILURES = 2;
  // Game seconds between UpdateComplete and JsEntry::SetStart.
  static constexpr double kEnterGameDelaySeconds = 0.2;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Create();
  void InitUpdateJs();
  void CheckUpdateJsFile();
  void RunUpdateJs();
  Platform::Routine RerunRoutine();
  Platform::Routine EnterGameRoutine();

  Platform::Handle<LoadingView> m_LoadingView;
  std::shared_ptr<Platform::ScriptEnv> m_JsEnv;
  std::shared_ptr<UpdateJavaScriptLoader> m_JavaScriptLoader;
  std::string m_UpdateJsRootPath;
  std::string m_UpdateJsPath;
  std::string m_UpdateJsName;
  Platform::Handle<JsEntry> m_JsEntry;
  bool m_Completed = false;
  bool m_RunsPackageSeed = false;  // the script that runs is the package's own seed
  static int s_seedFailures;       // failures of the package's seed in a row, across reloads
};
