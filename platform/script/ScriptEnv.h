#pragma once
// A script environment: one V8 isolate with one context, its modules read through a ModuleLoader,
// the bound host classes under `host`, timers, `console`, and optionally a debugger (the Chrome
// DevTools protocol over WebSocket on 127.0.0.1). Several environments may live side by side.
//
// Main thread only. Every call enters the environment's isolate itself, so environments may call
// each other. Script exceptions reach C++ as ScriptError (message and stack).
//
// Module kinds follow the extension: ".mjs" files are ES modules (import, import(), relative
// specifiers against the importing module); ".js" and ".cjs" files are CommonJS modules run with
// `require`, `module`, `exports`, `__filename` and `__dirname`; ".json" files are data. See
// docs/script-api.md.
#include <v8.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/script/Binder.h"
#include "platform/script/ModuleLoader.h"
#include "platform/script/ScriptError.h"

namespace Platform {

struct ScriptEnvOptions {
  // -1: no debugger; 0: any free port (tests read DebugPort()); otherwise the port on 127.0.0.1.
  int debugPort = -1;
  // Shown to debuggers and in log lines.
  std::string name = "gamehost";
  // Milliseconds for timers and the debugger wait's time limit; a steady clock by default.
  std::function<double()> clockMs;
  // Registration functions run after ScriptBindings::All() when the environment is built.
  std::vector<BindingFunction> bindings;
  // Whether to run ScriptBindings::All() first.
  bool globalBindings = true;
  // A folder of its own (never the script tree) for V8's code cache of the modules: empty, none. A
  // second environment with the same folder deserialises what the first compiled (CodeCache.h).
  std::string codeCacheDir;
  // The script heap's limit in megabytes; 0: the engine's default. A run that reaches it is ended and
  // its host call throws ScriptError("out of memory").
  size_t heapLimitMegabytes = 0;
};

// The asynchronous wait for a debugger: it ends when an attached debugger sends
// Runtime.runIfWaitingForDebugger, when its time limit passes (checked by Tick), or fails at once
// without a debugger. Main thread only.
class DebuggerWait {
 public:
  enum class State { Waiting, Attached, TimedOut, Failed };
  State GetState() const { return m_state; }
  bool Done() const { return m_state != State::Waiting; }
  const std::string& Error() const { return m_error; }
  // Called once when the wait ends (at once if it has ended already).
  void OnDone(std::function<void(State)> callback);

  // Used by the environment.
  void Finish(State state, std::string error = {});
  double deadlineMs = 0;  // 0: no limit

 private:
  State m_state = State::Waiting;
  std::string m_error;
  std::vector<std::function<void(State)>> m_callbacks;
};

// Made with std::make_shared when host objects hand it to scripts (they hold it weakly).
class ScriptEnv : public std::enable_shared_from_this<ScriptEnv> {
 public:
  ScriptEnv(std::shared_ptr<ModuleLoader> loader, int debugPort = -1);
  ScriptEnv(std::shared_ptr<ModuleLoader> loader, ScriptEnvOptions options);
  ~ScriptEnv();
  ScriptEnv(const ScriptEnv&) = delete;
  ScriptEnv& operator=(const ScriptEnv&) = delete;

  // Runs the module at this module path (an ES module, or a CommonJS module by `require`).
  void ExecuteModule(const std::string& path);
  // Runs the module and returns its export `exportName` as T (a std::function<Sig> for a host
  // callable of a registered shape, or any convertible type).
  template <class T>
  T ExecuteModule(const std::string& path, const std::string& exportName);

  // Evaluates code as a classic script named `chunkName`; a global `require` resolves from the root.
  void Eval(const std::string& code, const std::string& chunkName = "chunk");
  template <class T>
  T Eval(const std::string& code, const std::string& chunkName = "chunk");
  // The result's text form (String(value)); null and undefined give "".
  std::string EvalText(const std::string& code, const std::string& chunkName = "chunk");

  // Registers a callback shape R(A...) that scripts may hand to the host.
  template <class Sig>
  void RegisterShape() {
    GetBinder().Shape<Sig>();
  }

  // Once per frame: debugger messages, platform tasks, the settlements of promises of host tasks,
  // due timers, microtasks, the debugger wait.
  void Tick();
  // Forgets every loaded ES and CommonJS module; the next import or require reads them again.
  void ClearModuleCache();
  // Releases everything: wrappers drop their owners, held callbacks become inert. Idempotent.
  void Dispose();
  bool IsDisposed() const;

  std::shared_ptr<DebuggerWait> WaitDebuggerAsync(double timeLimitSeconds = 0);
  // The bound debugger port, or -1 without a debugger.
  int DebugPort() const;

  // A full garbage collection; wrappers no script references any more release their objects.
  void CollectGarbage();

  Binder& GetBinder();
  v8::Isolate* Isolate() const;
  detail::EnvCore& Core() const;

  // Environments alive in the process (for leak checks).
  static int LiveCount();

 private:
  v8::Local<v8::Value> ExecuteModuleValue(const std::string& path, const std::string& exportName);
  v8::Local<v8::Value> EvalValue(const std::string& code, const std::string& chunkName);
  template <class T>
  T ConvertResult(v8::Local<v8::Value> value, const std::string& what);
  void CheckUsable() const;

  std::shared_ptr<detail::EnvCore> m_core;
  std::vector<std::shared_ptr<DebuggerWait>> m_waits;
};

// Enters an environment's isolate, a handle scope and its context for host code that builds script
// values directly (tests, benchmarks).
class ScriptScope {
 public:
  explicit ScriptScope(ScriptEnv& env);
  v8::Local<v8::Context> Context() const { return m_context; }

 private:
  v8::Isolate::Scope m_isolate;
  v8::HandleScope m_handles;
  v8::Local<v8::Context> m_context;
  v8::Context::Scope m_contextScope;
};

template <class T>
T ScriptEnv::ConvertResult(v8::Local<v8::Value> value, const std::string& what) {
  try {
    return detail::Convert<T>::From(Isolate(), value);
  } catch (const ScriptError&) {
    throw;
  } catch (const std::exception& e) {
    throw ScriptError(what + ": " + e.what());
  }
}

template <class T>
T ScriptEnv::ExecuteModule(const std::string& path, const std::string& exportName) {
  CheckUsable();
  ScriptScope scope(*this);
  return ConvertResult<T>(ExecuteModuleValue(path, exportName), path + " export " + exportName);
}

template <class T>
T ScriptEnv::Eval(const std::string& code, const std::string& chunkName) {
  CheckUsable();
  ScriptScope scope(*this);
  return ConvertResult<T>(EvalValue(code, chunkName), chunkName);
}

}  // namespace Platform
