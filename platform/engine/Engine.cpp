/*
 * Builds the subsystems, drives them through the fixed phases of a frame and takes them down
 * again. Run and StepFrame both advance a clock around RunFrame, which passes each phase to
 * RunPhase; that does the engine's own work and then calls the phase's hooks. Static facades reach
 * the engine through g_current, which the constructor sets and the destructor hands back to the
 * engine that was current before. Shutdown ends the objects while every subsystem still exists,
 * and only then does the destructor release them in dependency order.
 */
#include "platform/engine/Engine.h"

#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/engine/Device.h"
#include "platform/engine/Exception.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Package.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Platform {
namespace {
Engine* g_current = nullptr;  // main thread only

// Failure is logged, not thrown: the path is returned even when the folder could not be created.
// An empty path stays empty, which keeps preferences in memory.
std::filesystem::path PrepareDataPath(const std::filesystem::path& path) {
  if (path.empty()) return {};
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  if (ec) absolute = path;
  std::filesystem::create_directories(absolute, ec);
  if (ec) Log::Error("[Engine] cannot create the data folder " + absolute.string() + ": " + ec.message());
  return absolute;
}
}  // namespace

const char* FramePhaseName(FramePhase phase) {
  switch (phase) {
    case FramePhase::Clocks: return "Clocks";
    case FramePhase::Input: return "Input";
    case FramePhase::Start: return "Start";
    case FramePhase::Update: return "Update";
    case FramePhase::Routines: return "Routines";
    case FramePhase::Tweens: return "Tweens";
    case FramePhase::LateUpdate: return "LateUpdate";
    case FramePhase::UIRebuild: return "UIRebuild";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::LoadsAndDestroys: return "LoadsAndDestroys";
  }
  return "?";
}

// Returns null without an engine, where CurrentEngine throws.
Engine* Engine::Current() { return g_current; }

Engine& CurrentEngine() {
  if (!g_current) throw std::logic_error("no engine: create a Platform::Engine on the main thread first");
  return *g_current;
}

Engine::Engine(EngineOptions options) {
  Log::SetMainThread();
  m_thread.CalledOnValidThread();
  // Engines can nest: the one current until now is remembered and becomes current again when this
  // one is destroyed.
  m_previousCurrent = g_current;
  g_current = this;
  m_queue = std::make_shared<MainThreadQueue>();
  m_package = std::move(options.package);
  m_dataPath = PrepareDataPath(options.dataPath);
  // Time comes first because the scheduler, the timers and the world are built on a reference to
  // it.
  m_time = std::make_unique<TimeState>(options.clock ? options.clock : std::make_shared<SystemClock>());
  m_routines = std::make_unique<RoutineScheduler>(*m_time);
  m_timers = std::make_unique<TaskTimers>(*m_time);
  m_world = std::make_unique<World>(*this, *m_time, *m_routines);
  m_scenes = std::make_unique<SceneSystem>(*m_world);
  // World and scenes need each other, so the world is built first and given its scenes afterwards.
  m_world->SetScenes(m_scenes.get());
  m_input = std::make_unique<InputState>();
  m_device = std::make_unique<DeviceState>(options.screenWidth, options.screenHeight);
  // The empty case is kept apart because joining an empty path with the file name would give a
  // file in the working directory.
  m_preferences = std::make_unique<PreferenceStore>(m_dataPath.empty() ? std::filesystem::path()
                                                                       : m_dataPath / PreferenceStore::kFileName);
  m_templates = std::make_unique<TemplateRegistry>(*m_world);
  m_screen = std::make_unique<ScreenSurface>(options.screenWidth, options.screenHeight);
  // The test is for presence, so an explicit seed of 0 is used as given.
  m_random.seed(options.randomSeed ? *options.randomSeed : std::random_device{}());
}

Engine::~Engine() {
  Shutdown();
  m_timers->Clear();
  // The queue is shared and may outlive the engine in other hands, so it is closed explicitly
  // instead of relying on its destruction.
  m_queue->Close();
  detail::ReleaseWaitingTasks(*m_queue);
  // The templates were built on the world and must go before it.
  m_templates.reset();
  m_world.reset();  // before the scenes: frees anything left without steps
  m_scenes.reset();
  if (g_current == this) g_current = m_previousCurrent;
}

FrameBuffer& Engine::GetFrameBuffer() {
  GH_CHECK_THREAD(m_thread);
  // A frame's drawing is final once the UI has been rebuilt, from the end-of-frame phase on.
  bool final = !m_inFrame || static_cast<int>(m_phase) >= static_cast<int>(FramePhase::EndOfFrame);
  // Passing the device's current size makes a resolution change take effect at the next read. The
  // frame count is the cache stamp: a read in Update is drawn but not kept, one in
  // LoadsAndDestroys can be reused.
  return m_screen->Draw(m_device->ScreenWidth(), m_device->ScreenHeight(), m_time->FrameCount(), final);
}

void Engine::RunFrame() {
  GH_CHECK_THREAD(m_thread);
  if (m_inFrame) {
    Log::Error("[Engine] RunFrame called from inside a frame");
    return;
  }
  if (m_shutDown) return;
  m_inFrame = true;
  // Phases run by numeric value, so the order of the enumerators is the frame order, and
  // kFramePhaseCount must match their number.
  for (int p = 0; p < kFramePhaseCount; ++p) {
    m_phase = static_cast<FramePhase>(p);
    RunPhase(m_phase);
  }
  m_inFrame = false;
}

void Engine::RunPhase(FramePhase phase) {
  switch (phase) {
    case FramePhase::Clocks: m_time->BeginFrame(); break;
    case FramePhase::Input: m_input->BeginFrame(); break;
    case FramePhase::Start: m_world->RunStartSteps(); break;
    case FramePhase::Update: m_world->RunUpdateSteps(); break;
    case FramePhase::Routines:
      // Whatever a due delay posts is already queued when Drain runs, and routines resume after
      // both.
      m_timers->FireDue();
      m_queue->Drain();
      m_routines->RunDue();
      break;
    case FramePhase::Tweens: break;
    case FramePhase::LateUpdate: m_world->RunLateUpdateSteps(); break;
    case FramePhase::UIRebuild: break;
    case FramePhase::EndOfFrame: m_routines->RunEndOfFrame(); break;
    case FramePhase::LoadsAndDestroys:
      // Destroys requested during scene processing are handled in the same frame, and the flush
      // then sees values those steps changed. Hooks of this phase run after the flush, so their
      // changes wait for the next one.
      m_scenes->ProcessPending();
      m_world->ProcessDestroyQueue();
      m_preferences->Flush();
      break;
  }
  RunHooks(phase);
}

void Engine::RunHooks(FramePhase phase) {
  // Iterating over a snapshot lets a hook add or remove hooks while the list runs. The catch sits
  // inside the loop, so one throwing hook does not stop those behind it.
  auto snapshot = m_hooks[static_cast<int>(phase)].Snapshot();
  if (!snapshot) return;
  for (auto& h : *snapshot) {
    try {
      h.fn();
    } catch (...) {
      LogCaughtException(std::current_exception(), std::string(FramePhaseName(phase)) + " hook");
    }
  }
}

void Engine::StepFrame(double seconds) {
  auto* stepped = dynamic_cast<SteppedClock*>(m_time->SharedClock().get());
  if (!stepped) throw std::logic_error("StepFrame needs a SteppedClock");
  // The clock moves before the frame, so the Clocks phase already sees the new time.
  stepped->Advance(seconds);
  RunFrame();
}

int64_t Engine::Run(const RunLimits& limits) {
  double fps = limits.fps > 0 ? limits.fps : 60;
  double period = 1.0 / fps;
  std::shared_ptr<Clock> clock = m_time->SharedClock();
  auto* stepped = dynamic_cast<SteppedClock*>(clock.get());
  double start = clock->Now();
  // Deadlines add up from the start, not from the end of each sleep, so small oversleeps do not
  // accumulate.
  double next = start;
  int64_t frames = 0;
  while (!IsQuitRequested() && !m_shutDown) {
    // Limits are checked before a frame, so a limit of 0 frames runs none. With a stepped clock
    // starting at 0, 4 fps and a limit of 1 second, frames run at 0, 0.25, 0.5 and 0.75.
    if (limits.frames && frames >= *limits.frames) break;
    if (limits.seconds && clock->Now() - start >= *limits.seconds) break;
    RunFrame();
    ++frames;
    // Leaves before the clock is advanced or the thread sleeps for a frame that will not come.
    if (IsQuitRequested()) break;
    next += period;
    if (stepped) {
      stepped->Set(next);
    } else if (clock->IsRealTime()) {
      double now = clock->Now();
      // At 50 fps the period is 0.02 s: being 0.01 s late keeps the schedule and shortens the next
      // wait, being 0.05 s late restarts it from now.
      if (next > now) {
        std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
      } else if (now - next > period) {
        next = now;  // a slow frame does not make the following ones rush to catch up
      }
    }
  }
  return frames;
}

void Engine::Shutdown() {
  if (m_shutDown) return;
  GH_CHECK_THREAD(m_thread);
  Engine* previous = g_current;
  g_current = this;  // facades used by quit and destroy steps reach this engine
  m_world->BroadcastQuit();
  m_scenes->DestroyAll();
  // Set only after the quit and destroy steps; from here on RunFrame does nothing and Run ends its
  // loop.
  m_shutDown = true;
  // Comes after those steps so that preferences they changed are written too.
  m_preferences->Flush();
  g_current = previous;
}

int64_t Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  if (!hook) return 0;
  // Counting starts at 1, which leaves 0 to mean that no hook was registered.
  int64_t token = ++m_lastHookToken;
  m_hooks[static_cast<int>(phase)].Append(Hook{token, std::move(hook)});
  return token;
}

void Engine::RemovePhaseHook(int64_t token) {
  // A token does not tell its phase, so every list is searched; an unknown token removes nothing.
  for (auto& list : m_hooks) list.RemoveIf([token](const Hook& h) { return h.token == token; });
}

void Engine::PostToMainThread(OnceCallback<void()> job) { m_queue->Post(std::move(job)); }

// Nothing here clears the flag again, so a later Run returns 0 frames.
void Engine::RequestQuit() { m_quitRequested.store(true); }
bool Engine::IsQuitRequested() const { return m_quitRequested.load(); }

void Engine::SetApplicationPause(bool paused) { m_world->BroadcastPause(paused); }
void Engine::SetApplicationFocus(bool focused) { m_world->BroadcastFocus(focused); }

}  // namespace Platform
