/*
 * Ends script runs that outlast a time budget, using one polling thread for the whole process.
 * RunScope marks the outermost host call of an environment as a run with a fresh serial, and the
 * thread times each serial it sees and asks V8 to terminate it once over budget. When the run
 * unwinds, RunScope withdraws any leftover request and logs the ending. An environment must be
 * forgotten before it is destroyed, as the thread uses raw pointers.
 */
#include "platform/script/ScriptWatchdog.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/script/EnvCore.h"

namespace Platform {

namespace {

// A run is first seen up to one period after it starts and ended up to one period late, so a 50 ms
// budget ends it after roughly 50 to 70 ms.
constexpr std::chrono::milliseconds kPollPeriod{10};

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The watched environments and the watchdog thread. Lock order: `mutex`, then an environment's run
// state mutex.
struct Watchdog {
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<detail::EnvCore*> envs;
  bool armed = false;
  bool quit = false;
  double budget = 0;
  double armedAt = 0;
  std::thread thread;

  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      quit = true;
      armed = false;
    }
    wake.notify_all();
    // Joined after the lock is released, because Loop needs the mutex to see `quit`.
    if (thread.joinable()) thread.join();
  }

  void Loop() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!quit) {
      if (!armed) {
        wake.wait(lock, [&] { return quit || armed; });
        continue;
      }
      const double now = NowSeconds();
      for (detail::EnvCore* env : envs) Check(*env, now);
      wake.wait_for(lock, kPollPeriod);
    }
  }

  // REQUIRES: `mutex` held.
  void Check(detail::EnvCore& env, double now) {
    detail::ScriptRunState& run = env.RunState();
    std::lock_guard<std::mutex> lock(run.mutex);
    if (!run.running) return;
    // The first sighting of a serial only starts its clock.
    if (run.watchedSerial != run.serial) {
      run.watchedSerial = run.serial;
      run.watchedSince = std::max(now, armedAt);
      return;
    }
    // Each run is terminated once. A run seen at 10 s, with the watchdog disarmed and armed again
    // at 100 s, is timed from 100 s.
    if (run.terminatedSerial == run.serial || now - std::max(run.watchedSince, armedAt) < budget) return;
    run.terminatedSerial = run.serial;
    run.abortPause.store(true);
    // Requested under the run's mutex, which ~RunScope also takes, so the request cannot land
    // after that run has been closed.
    env.Isolate()->TerminateExecution();
  }
};

Watchdog& TheWatchdog() {
  static Watchdog watchdog;
  return watchdog;
}

}  // namespace

void ScriptWatchdog::Arm(double budgetSeconds) {
  Watchdog& w = TheWatchdog();
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    // Arming again while armed keeps the first budget and start time.
    if (w.armed) return;
    w.armed = true;
    w.budget = std::max(0.0, budgetSeconds);
    w.armedAt = NowSeconds();
    if (!w.thread.joinable()) w.thread = std::thread([&w] { w.Loop(); });
  }
  w.wake.notify_all();
}

void ScriptWatchdog::Disarm() {
  Watchdog& w = TheWatchdog();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.armed = false;
  for (detail::EnvCore* env : w.envs) env->RunState().abortPause.store(false);
}

bool ScriptWatchdog::IsArmed() {
  Watchdog& w = TheWatchdog();
  std::lock_guard<std::mutex> lock(w.mutex);
  return w.armed;
}

namespace detail {

void WatchEnvironment(EnvCore* env) {
  Watchdog& w = TheWatchdog();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.envs.push_back(env);
}

void ForgetEnvironment(EnvCore* env) {
  Watchdog& w = TheWatchdog();
  std::lock_guard<std::mutex> lock(w.mutex);
  // Waits for a check pass in progress; after this the thread no longer touches `env`.
  std::erase(w.envs, env);
}

RunScope::RunScope(EnvCore* env) : m_env(env) {
  if (m_env->m_runDepth++ > 0) return;
  ScriptRunState& run = m_env->m_runState;
  std::lock_guard<std::mutex> lock(run.mutex);
  run.running = true;
  // Tells back-to-back runs apart when both polls find `running` true.
  ++run.serial;
}

RunScope::~RunScope() {
  if (--m_env->m_runDepth > 0) return;
  ScriptRunState& run = m_env->m_runState;
  bool ended;
  {
    std::lock_guard<std::mutex> lock(run.mutex);
    run.running = false;
    ended = run.terminatedSerial == run.serial;
    // The request may have come just as the run returned: it must not end the next one.
    if (ended && m_env->Isolate()) m_env->Isolate()->CancelTerminateExecution();
  }
  if (ended)
    Log::Warning("[ScriptEnv] " + m_env->Name() +
                 ": a script still running after the host was asked to stop was ended");
  if (m_env->m_outOfMemory) {
    m_env->m_outOfMemory = false;
    // As above: a request the run did not reach must not end the next one.
    if (m_env->Isolate()) m_env->Isolate()->CancelTerminateExecution();
    Log::Warning("[ScriptEnv] " + m_env->Name() + ": a script ran out of memory and was ended");
  }
}

}  // namespace detail
}  // namespace Platform
