#pragma once
// Ends a run whose frame loop cannot end by itself. When a stop signal arrives, or the run limit is due
// while a frame does not return, the watchdog asks the engine to quit after the current frame and arms
// the script watchdog (platform/script/ScriptWatchdog.h), which ends the script that holds the frame
// or any later one that runs on past its budget; then the engine shuts down as usual.
//
// The limits as time: --seconds S is due S seconds after the run started; --frames N is due when a
// frame has run longer than the frames still to come would take at --fps, plus kFrameStallSeconds.
//
// Thread-safe: the watchdog runs a thread of its own; OnStopSignal is async-signal-safe. Construct and
// destroy on the main thread, around Engine::Run.
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/engine/Engine.h"

namespace GameHost {

class RunWatchdog {
 public:
  // Scripts running when a stop is due get this long before they are ended.
  static constexpr double kScriptBudgetSeconds = 0.1;
  // How long a frame may overrun the time left for the --frames limit.
  static constexpr double kFrameStallSeconds = 1.0;

  RunWatchdog(Platform::Engine& engine, const Platform::RunLimits& limits);
  ~RunWatchdog();
  RunWatchdog(const RunWatchdog&) = delete;
  RunWatchdog& operator=(const RunWatchdog&) = delete;

  // From a signal handler: the process is asked to stop (SIGINT, SIGTERM).
  static void OnStopSignal();

  // Whether the watchdog had to stop the run (a signal, or a limit due during a frame).
  bool Stopped() const { return m_stopped.load(); }

 private:
  void Loop();
  bool StopDue(double now) const;

  Platform::Engine& m_engine;
  const Platform::RunLimits m_limits;
  const double m_start;
  int64_t m_hook = 0;
  // Written by the frame loop's first phase, read by the watchdog thread.
  std::atomic<int64_t> m_framesStarted{0};
  std::atomic<double> m_frameStart{0};
  std::atomic<bool> m_stopped{false};
  std::atomic<bool> m_quit{false};
  std::thread m_thread;
};

}  // namespace GameHost
