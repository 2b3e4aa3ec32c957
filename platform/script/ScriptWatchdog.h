#pragma once
// Ends scripts that run on after the process was asked to stop, so that a script that never returns
// (`for (;;) {}` in a module or a per-frame callback) cannot keep the process alive.
//
// Thread-safe: Arm, Disarm and IsArmed may be called from any thread (not from a signal handler: set
// a flag there and arm from a thread). While armed, the watchdog runs a thread of its own.
//
// Once armed, every script run (one call from the host into an environment's scripts, with all it
// calls, its microtasks included) that lasts longer than the budget is ended through V8's
// termination request: the scripts unwind as from an exception no script can catch, the host call
// that started the run throws a ScriptError ("script execution was terminated"), and the environment
// stays usable for the next run. A run paused at a debugger breakpoint is resumed first. Runs shorter
// than the budget are not touched, so the host's own shutdown steps still reach the scripts.
namespace Platform {

class ScriptWatchdog {
 public:
  static void Arm(double budgetSeconds);
  // Stops watching (runs already ended stay ended).
  static void Disarm();
  static bool IsArmed();
};

}  // namespace Platform
