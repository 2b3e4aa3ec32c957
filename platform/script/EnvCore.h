#pragma once
// Internal state of one script environment, shared by the module system, timers, console, debugger
// and binding layer. Main thread only. Not part of the public API: use ScriptEnv.
#include <v8.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/ThreadChecker.h"
#include "platform/script/ScriptError.h"

namespace Platform {

class Binder;
class ModuleLoader;
class ScriptEnv;

namespace detail {

class EnvCore;
class ModuleSystem;
class TimerQueue;
class ScriptInspector;

// A strong reference from C++ to a script value (a callback's function, an exception). The
// environment resets every live reference when it is disposed, so a reference never outlives its
// isolate; after that Get() is empty and Env() is null. Main thread only.
struct JsRef {
  JsRef(EnvCore* env, v8::Local<v8::Value> value);
  ~JsRef();
  JsRef(const JsRef&) = delete;
  JsRef& operator=(const JsRef&) = delete;

  EnvCore* Env() const { return m_env; }
  v8::Local<v8::Value> Get(v8::Isolate* isolate) const { return m_value.Get(isolate); }
  // Logs, the first time only, that this reference's environment is gone. Returns nothing.
  void LogDisposedOnce(const char* what);
  void Release();  // drops the value and unlinks (dispose)

 private:
  friend class EnvCore;
  EnvCore* m_env;
  v8::Global<v8::Value> m_value;
  JsRef* m_prev = nullptr;
  JsRef* m_next = nullptr;
  bool m_loggedDisposed = false;
};

// Registered callback shapes. A shape is a C++ signature R(A...); its id is the address of a
// per-signature tag, its name the script-facing form "(int32, string) => void".
struct ShapeInfo {
  const void* id;
  std::string (*name)(const Binder*);
};

template <class Sig>
struct ShapeTag {
  static inline const char tag = 0;
};

// What the script watchdog (ScriptWatchdog.cpp) sees of an environment's script runs. A run is the
// time from the host's outermost entry into the scripts to its return. Guarded by `mutex`, which the
// main thread takes only when a run starts or ends.
struct ScriptRunState {
  std::mutex mutex;
  bool running = false;
  uint64_t serial = 0;            // counts runs
  uint64_t terminatedSerial = 0;  // the run the watchdog ended
  uint64_t watchedSerial = 0;     // the run the watchdog saw last, and since when (its clock, seconds)
  double watchedSince = 0;
  std::atomic<bool> abortPause{false};  // set by the watchdog: a debugger pause must end
};

// One script run for the watchdog; nested scopes belong to the outermost one. Main thread only.
class RunScope {
 public:
  explicit RunScope(EnvCore* env);
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  EnvCore* m_env;
};

// Counts how deep host code has entered scripts; when the outermost entry returns, pending
// microtasks run (as they would when a browser's or Node's stack empties).
class CallScope {
 public:
  explicit CallScope(EnvCore* env);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  RunScope m_run;
  EnvCore* m_env;
};

class EnvCore {
 public:
  static constexpr uint32_t kIsolateSlot = 0;
  static EnvCore* From(v8::Isolate* isolate) { return static_cast<EnvCore*>(isolate->GetData(kIsolateSlot)); }

  EnvCore(ScriptEnv* owner, std::shared_ptr<ModuleLoader> loader, std::string name, std::function<double()> clockMs,
          std::string codeCacheDir = {});
  ~EnvCore();

  v8::Isolate* Isolate() const { return m_isolate; }
  v8::Local<v8::Context> Context() const { return m_context.Get(m_isolate); }
  bool Alive() const { return m_alive; }
  const std::string& Name() const { return m_name; }
  const std::string& CodeCacheDir() const { return m_codeCacheDir; }
  ScriptEnv* Owner() const { return m_owner; }
  ModuleLoader& Loader() const { return *m_loader; }
  Binder& GetBinder() const { return *m_binder; }
  ModuleSystem& Modules() const { return *m_modules; }
  TimerQueue& Timers() const { return *m_timers; }
  ScriptInspector* Inspector() const { return m_inspector.get(); }
  double NowMs() const { return m_clockMs(); }
  int CallDepth() const { return m_callDepth; }
  ScriptRunState& RunState() { return m_runState; }

  // `heapLimitMegabytes`: 0 for the engine's default.
  void Start(int debugPort, size_t heapLimitMegabytes = 0);
  void Dispose();
  // Debug builds abort when an environment is used off the thread that built it.
  void CheckThread() const { GH_CHECK_THREAD(m_thread); }

  // The heap reached its limit during the current run: the run is being ended (ScriptEnv.cpp).
  bool OutOfMemory() const { return m_outOfMemory; }

  // Builds a ScriptError from a caught script exception (message, stack, the value itself); a
  // terminated run gives "out of memory" or "script execution was terminated".
  ScriptError MakeError(v8::TryCatch& tryCatch);
  ScriptError MakeError(v8::Local<v8::Value> exception, v8::Local<v8::Message> message = {});
  [[noreturn]] void ThrowError(v8::TryCatch& tryCatch) { throw MakeError(tryCatch); }
  // A compile error of the script or module at `path`: its place (file:line:column from the
  // engine's message) is added to the error object's stack, so it survives rethrows.
  ScriptError CompileError(v8::TryCatch& tryCatch, const std::string& path);
  // Raises the current C++ exception (inside a catch) in the calling script.
  void ThrowToScript(std::exception_ptr error);
  // The script error for a C++ exception: Error, TypeError or RangeError with its message (a
  // script's own exception passes through unchanged).
  v8::Local<v8::Value> ErrorValue(std::exception_ptr error);

  // Promise settlements wait for the next Tick (so script code runs only when the environment is
  // driven); Dispose drops the ones still queued.
  void QueueSettlement(std::function<void(EnvCore&)> settle);
  void RunSettlements();
  // Logs an exception that no script caught (timer callbacks, unhandled rejections).
  void LogUncaught(v8::Local<v8::Value> exception, v8::Local<v8::Message> message, const char* where);

  // Runs pending microtasks, then logs the rejections nobody handled (unless told not to yet).
  void RunMicrotasks(bool reportRejections = true);
  void OnPromiseReject(v8::PromiseRejectMessage& message);
  // A rejection the host reports itself (as a thrown ScriptError) is not logged as unhandled.
  void ForgetRejection(v8::Local<v8::Promise> promise);
  void ReportUnhandledRejections();

  void Link(JsRef* ref);
  void Unlink(JsRef* ref);
  size_t LiveRefs() const { return m_liveRefs; }

  void RegisterShape(const ShapeInfo& shape);
  bool HasShape(const void* id) const;
  const std::vector<ShapeInfo>& Shapes() const { return m_shapes; }

  // The script `console`; when a debugger session is attached, calls also reach the original
  // console so that the debugger shows them.
  void InstallConsole();
  v8::Local<v8::Object> BuiltinConsole() const;
  v8::Local<v8::Function> JsonStringify() const;

 private:
  friend class CallScope;
  friend class RunScope;
  static size_t NearHeapLimit(void* data, size_t currentLimit, size_t initialLimit);

  ScriptEnv* m_owner;
  std::shared_ptr<ModuleLoader> m_loader;
  std::string m_name;
  std::string m_codeCacheDir;
  std::function<double()> m_clockMs;
  v8::ArrayBuffer::Allocator* m_allocator = nullptr;
  v8::Isolate* m_isolate = nullptr;
  v8::Global<v8::Context> m_context;
  bool m_alive = false;
  int m_callDepth = 0;
  int m_runDepth = 0;
  ScriptRunState m_runState;
  bool m_outOfMemory = false;  // cleared when the run ends
  bool m_inMicrotasks = false;
  JsRef* m_refs = nullptr;
  size_t m_liveRefs = 0;
  std::vector<ShapeInfo> m_shapes;
  std::vector<std::function<void(EnvCore&)>> m_settlements;
  std::vector<std::pair<v8::Global<v8::Promise>, v8::Global<v8::Value>>> m_pendingRejections;
  v8::Global<v8::Object> m_builtinConsole;
  v8::Global<v8::Function> m_jsonStringify;
  std::unique_ptr<Binder> m_binder;
  std::unique_ptr<ModuleSystem> m_modules;
  std::unique_ptr<TimerQueue> m_timers;
  std::unique_ptr<ScriptInspector> m_inspector;
  ThreadChecker m_thread;
};

// The environments the script watchdog may end runs of (ScriptWatchdog.cpp). Thread-safe.
void WatchEnvironment(EnvCore* env);
void ForgetEnvironment(EnvCore* env);

// Drops a V8 result on purpose (V8 marks them warn_unused_result, which a (void) cast does not
// silence in GCC).
template <class T>
inline void Discard(T&&) {}

// The process's V8 platform (V8 is initialised on first use and stays for the process).
v8::Platform* RuntimePlatform();
// The flags V8 runs with in this process.
const std::vector<const char*>& EngineFlags();

// UTF-8 text of a value (String(value)); empty when conversion throws.
std::string ToUtf8(v8::Isolate* isolate, v8::Local<v8::Value> value);
v8::Local<v8::String> NewString(v8::Isolate* isolate, std::string_view text);
// A string property's text; "" when it is missing, not a string, or its getter throws.
std::string GetStringProperty(v8::Isolate* isolate, v8::Local<v8::Object> obj, const char* name);

}  // namespace detail
}  // namespace Platform
