#pragma once
// The engine: owns the object world, scenes, routines, tasks, time and the device stand-ins, and
// runs the frame loop. Main thread only, except PostToMainThread and RequestQuit.
//
// A frame runs these phases, always in this order:
//   1 Clocks          frame count, scaled and unscaled time (Time.h)
//   2 Input           injected keys become this frame's key state; then the input hooks (pointer
//                     events of the UI toolkit)
//   3 Start           creation leftovers and first-frame steps (Behaviour::Start) of behaviours
//                     enabled since the last frame; also those enabled by a Start of this phase
//   4 Update          per-frame steps (Behaviour::Update)
//   5 Routines        due task delays, the main-thread queue (task continuations, posted jobs), then
//                     routines whose waits (next frame, game or real seconds) are over
//   6 Tweens          tween hooks
//   7 LateUpdate      late steps (Behaviour::LateUpdate)
//   8 UIRebuild       UI rebuild hooks (layout, graphics)
//   9 EndOfFrame      routines waiting for the end of the frame
//  10 LoadsAndDestroys scene loads and unloads, then deferred destroys, then the preference store
//                     writes changed values
// Each phase runs the engine's own work first, then the hooks registered for it, in registration
// order. Every component step, hook and job runs under its own catch, which logs at exception level.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/OnceCallback.h"
#include "platform/engine/SnapshotList.h"
#include "platform/engine/ThreadChecker.h"

namespace Platform {

class Package;
class World;
class SceneSystem;
class RoutineScheduler;
class TaskTimers;
class TimeState;
class InputState;
class DeviceState;
class PreferenceStore;
class TemplateRegistry;
class FrameBuffer;
class ScreenSurface;

enum class FramePhase {
  Clocks,
  Input,
  Start,
  Update,
  Routines,
  Tweens,
  LateUpdate,
  UIRebuild,
  EndOfFrame,
  LoadsAndDestroys,
};
inline constexpr int kFramePhaseCount = 10;
const char* FramePhaseName(FramePhase phase);

struct EngineOptions {
  // Default: the system clock.
  std::shared_ptr<Clock> clock = nullptr;
  // The application package (built-in resources, streaming assets); none: no resources.
  std::shared_ptr<Package> package = nullptr;
  // The persistent data folder (created when missing); empty: preferences stay in memory.
  std::filesystem::path dataPath = {};
  // Seed of the engine's random numbers; unset: seeded from the system's random device.
  std::optional<uint32_t> randomSeed = std::nullopt;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

struct RunLimits {
  std::optional<int64_t> frames = std::nullopt;  // stop after this many frames
  std::optional<double> seconds = std::nullopt;  // stop once this much real time has passed
  double fps = 60;                               // frames per second; the loop sleeps between frames on a real clock
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (the most recently created one still alive); null when none.
  static Engine* Current();

  // Runs one frame. Refused (error in the log) when called from inside a frame.
  void RunFrame();
  // Advances the SteppedClock by `seconds`, then runs one frame. REQUIRES: a SteppedClock.
  void StepFrame(double seconds);
  // Runs frames until quit is requested or a limit is reached; returns the frames run.
  int64_t Run(const RunLimits& limits);
  // Quit steps to every awake behaviour of an active object, then destroys every object and writes
  // the preference store. Idempotent; the destructor calls it.
  void Shutdown();

  bool InFrame() const { return m_inFrame; }
  // The phase running now (meaningful only InFrame).
  FramePhase CurrentPhase() const { return m_phase; }

  // Registers a hook that runs in `phase` of every frame; returns a token for RemovePhaseHook.
  int64_t AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(int64_t token);

  // Thread-safe: `job` runs on the main thread in the routines phase of the next frame.
  void PostToMainThread(OnceCallback<void()> job);
  std::shared_ptr<MainThreadQueue> GetMainThreadQueue() const { return m_queue; }

  // Thread-safe: the loop ends after the current frame.
  void RequestQuit();
  bool IsQuitRequested() const;

  // Application events (the platform's pause/resume and focus changes).
  void SetApplicationPause(bool paused);
  void SetApplicationFocus(bool focused);

  World& GetWorld() { return *m_world; }
  SceneSystem& GetScenes() { return *m_scenes; }
  RoutineScheduler& GetRoutines() { return *m_routines; }
  TaskTimers& GetTimers() { return *m_timers; }
  TimeState& GetTime() { return *m_time; }
  InputState& GetInput() { return *m_input; }
  DeviceState& GetDevice() { return *m_device; }
  PreferenceStore& GetPreferences() { return *m_preferences; }
  TemplateRegistry& GetTemplates() { return *m_templates; }
  // The screen's pixels as drawn for this frame, at the screen's size (FrameBuffer.h: drawn on demand,
  // once a frame from the end-of-frame phase on).
  FrameBuffer& GetFrameBuffer();
  // The screen's painter and drawing cache.
  ScreenSurface& GetScreenSurface() { return *m_screen; }
  // Null when the engine runs without a package.
  Package* GetPackage() const { return m_package.get(); }
  std::shared_ptr<Package> SharedPackage() const { return m_package; }
  const std::filesystem::path& GetDataPath() const { return m_dataPath; }
  std::mt19937& GetRandom() { return m_random; }

 private:
  void RunPhase(FramePhase phase);
  void RunHooks(FramePhase phase);

  ThreadChecker m_thread;
  std::shared_ptr<MainThreadQueue> m_queue;
  std::shared_ptr<Package> m_package;
  std::filesystem::path m_dataPath;
  std::unique_ptr<TimeState> m_time;
  std::unique_ptr<RoutineScheduler> m_routines;
  std::unique_ptr<TaskTimers> m_timers;
  std::unique_ptr<World> m_world;
  std::unique_ptr<SceneSystem> m_scenes;
  std::unique_ptr<InputState> m_input;
  std::unique_ptr<DeviceState> m_device;
  std::unique_ptr<PreferenceStore> m_preferences;
  std::unique_ptr<TemplateRegistry> m_templates;
  std::unique_ptr<ScreenSurface> m_screen;
  std::mt19937 m_random;
  struct Hook {
    int64_t token;
    std::function<void()> fn;
  };
  SnapshotList<Hook> m_hooks[kFramePhaseCount];
  int64_t m_lastHookToken = 0;
  bool m_inFrame = false;
  bool m_shutDown = false;
  FramePhase m_phase = FramePhase::Clocks;
  std::atomic<bool> m_quitRequested{false};
  Engine* m_previousCurrent = nullptr;
};

// The current engine; throws std::logic_error when there is none (a facade used without an engine).
Engine& CurrentEngine();

}  // namespace Platform
