/*
 * Polls from its own thread whether the run is overdue; the first time it is, it asks the engine
 * to quit and arms the script watchdog. A frame hook feeds that thread through two atomics, and
 * the destructor joins the thread before it removes the hook.
 */
#include "app/RunWatchdog.h"

#include <chrono>

#include "platform/engine/Log.h"
#include "platform/script/ScriptWatchdog.h"

namespace GameHost {

namespace {

std::atomic<bool> g_stopSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

void RunWatchdog::OnStopSignal() { g_stopSignal.store(true); }

RunWatchdog::RunWatchdog(Platform::Engine& engine, const Platform::RunLimits& limits)
    : m_engine(engine), m_limits(limits), m_start(Now()) {
  m_frameStart.store(m_start);
  m_hook = engine.AddPhaseHook(Platform::FramePhase::Clocks, [this] {
    // The time is stored before the count and StopDue reads them in the opposite order, so a
    // raised count is never paired with the previous frame's start, which could make a stop look
    // due too early.
    m_frameStart.store(Now());
    m_framesStarted.fetch_add(1);
  });
  m_thread = std::thread([this] { Loop(); });
}

RunWatchdog::~RunWatchdog() {
  m_quit.store(true);
  m_thread.join();
  m_engine.RemovePhaseHook(m_hook);
}

bool RunWatchdog::StopDue(double now) const {
  if (g_stopSignal.load()) return true;
  if (m_limits.seconds && now - m_start >= *m_limits.seconds) return true;
  if (m_limits.frames) {
    const double fps = m_limits.fps > 0 ? m_limits.fps : 60;
    // In the last of 10 frames at 60 fps, left is 10 - 10 + 1 = 1, so the frame may take 1/60 + 1
    // seconds.
    const int64_t left = *m_limits.frames - m_framesStarted.load() + 1;
    if (now - m_frameStart.load() > static_cast<double>(left) / fps + kFrameStallSeconds) return true;
  }
  return false;
}

void RunWatchdog::Loop() {
  while (!m_quit.load()) {
    if (!m_stopped.load() && StopDue(Now())) {
      m_stopped.store(true);
      m_engine.RequestQuit();
      Platform::ScriptWatchdog::Arm(kScriptBudgetSeconds);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace GameHost
