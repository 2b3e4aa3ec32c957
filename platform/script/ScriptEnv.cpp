/*
 * Runs JavaScript in a V8 isolate for the host, and carries errors, promises, timers and debugger
 * waits between the two sides. A host call such as Eval checks that the environment is alive,
 * opens a ScriptScope and works through EnvCore, which owns the isolate, its context and the
 * binder, module and timer parts. CallScope counts nested calls, and the outermost one drains the
 * microtasks as it closes and then logs rejections still without a handler. The host has to call
 * Tick repeatedly, because settlements, due timers and wait deadlines are handled there. Script
 * values held by the host link themselves into their EnvCore, so that Dispose can release them
 * before the isolate goes.
 */
#include "platform/script/ScriptEnv.h"

#include <libplatform/libplatform.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/script/ModuleSystem.h"
#include "platform/script/ScriptInspector.h"
#include "platform/script/ScriptTimers.h"

namespace Platform {

namespace detail {

namespace {
// Counts the environments between Start and the end of Dispose. It is atomic because it is shared
// by the whole process, while each environment is bound to its own thread.
std::atomic<int> g_liveEnvs{0};

#if GH_V8_FAST_API
// Optimised code calls the fast functions of plain numeric methods directly.
constexpr const char* kEngineFlags[] = {"--turbo-fast-api-calls"};
#else
constexpr const char* kEngineFlags[] = {"--no-turbo-fast-api-calls"};
#endif

// The last resort when the engine cannot go on for want of memory (the heap is full again after the
// headroom given to end a run, or memory outside the heap ran out): one line, then exit, instead of
// the engine's trap. Nothing here allocates.
[[noreturn]] void OnFatalOutOfMemory(const char* location, bool) {
  std::fflush(stdout);  // the log lines before it stay in order
  char line[512];
  int n = std::snprintf(line, sizeof line, "%s: out of memory: %s\n", program_invocation_short_name,
                        location && *location ? location : "the script engine");
  if (n > 0) {
    // snprintf returns the length it wanted, not what fitted: with n = 600 the size becomes 511
    // and the last kept character is overwritten with the newline. For a short line the newline is
    // already in that place.
    size_t size = std::min(static_cast<size_t>(n), sizeof line - 1);
    line[size - 1] = '\n';
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, line, size);
  }
  // _exit skips exit handlers and static destructors, which could allocate or touch the broken
  // engine.
  _exit(1);
}

}  // namespace

const std::vector<const char*>& EngineFlags() {
  static const std::vector<const char*> flags(std::begin(kEngineFlags), std::end(kEngineFlags));
  return flags;
}

// The static local makes the first caller do the setup while callers on other threads wait for it.
// The platform must be registered before V8::Initialize, and both before an isolate is created, so
// Start calls this first.
v8::Platform* RuntimePlatform() {
  // V8 is initialised once per process and never torn down: environments come and go, the engine stays.
  static v8::Platform* platform = [] {
    // The engine's flags, set once before V8 starts (code caches are valid only for the same flags).
    for (const char* flag : kEngineFlags) v8::V8::SetFlagsFromString(flag);
    v8::V8::SetFatalMemoryErrorCallback(&OnFatalOutOfMemory);
    v8::Platform* p = v8::platform::NewDefaultPlatform().release();
    v8::V8::InitializePlatform(p);
    v8::V8::Initialize();
    return p;
  }();
  return platform;
}

namespace {

// V8 hands the hook no user pointer, so the environment is looked up from the promise's isolate.
void PromiseRejectHook(v8::PromiseRejectMessage message) {
  v8::Isolate* isolate = message.GetPromise()->GetIsolate();
  if (EnvCore* env = EnvCore::From(isolate)) env->OnPromiseReject(message);
}

void MessageHook(v8::Local<v8::Message> message, v8::Local<v8::Value> exception) {
  v8::Isolate* isolate = message->GetIsolate();
  if (EnvCore* env = EnvCore::From(isolate)) env->LogUncaught(exception, message, "uncaught");
}

}  // namespace

// Returns "" when the property is missing, is not a string or has a getter that throws. The
// exception is swallowed here, so reading the details of one error cannot raise another.
std::string GetStringProperty(v8::Isolate* isolate, v8::Local<v8::Object> obj, const char* name) {
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::TryCatch ignore(isolate);
  v8::Local<v8::Value> v;
  if (!obj->Get(context, NewString(isolate, name)).ToLocal(&v) || !v->IsString()) return {};
  return ToUtf8(isolate, v);
}

// The conversion may run a script's own toString. If that throws, or the handle is empty, the
// result is "".
std::string ToUtf8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  if (value.IsEmpty()) return {};
  v8::TryCatch ignore(isolate);
  v8::String::Utf8Value text(isolate, value);
  return *text ? std::string(*text, static_cast<size_t>(text.length())) : std::string();
}

// The explicit length means the text need not end in a zero byte. It must stay below V8's string
// length limit, because ToLocalChecked ends the process on an empty result.
v8::Local<v8::String> NewString(v8::Isolate* isolate, std::string_view text) {
  return v8::String::NewFromUtf8(isolate, text.data(), v8::NewStringType::kNormal, static_cast<int>(text.size()))
      .ToLocalChecked();
}

// --- JsRef -------------------------------------------------------------------------------------

JsRef::JsRef(EnvCore* env, v8::Local<v8::Value> value) : m_env(env), m_value(env->Isolate(), value) { env->Link(this); }

JsRef::~JsRef() { Release(); }

// Reached both from the destructor and from EnvCore::Dispose, whichever comes first. Clearing
// m_env makes the second call a no-op, so a JsRef may outlive its environment.
void JsRef::Release() {
  if (!m_env) return;
  m_env->Unlink(this);
  m_value.Reset();
  m_env = nullptr;
}

// The flag belongs to the single reference, so a dead callback that the host calls again and again
// gives one log line.
void JsRef::LogDisposedOnce(const char* what) {
  if (m_loggedDisposed) return;
  m_loggedDisposed = true;
  Log::Warning(std::string("[ScriptEnv] a script ") + what +
               " was called after its environment was disposed; the call does nothing");
}

CallScope::CallScope(EnvCore* env) : m_run(env), m_env(env) { ++m_env->m_callDepth; }
// The count falls before the microtasks run. A microtask that calls the host and back opens a new
// CallScope going 0, 1, 0, and its nested RunMicrotasks returns at the m_inMicrotasks guard.
CallScope::~CallScope() {
  if (--m_env->m_callDepth == 0 && m_env->Alive()) m_env->RunMicrotasks();
}

// --- EnvCore -----------------------------------------------------------------------------------

EnvCore::EnvCore(ScriptEnv* owner, std::shared_ptr<ModuleLoader> loader, std::string name,
                 std::function<double()> clockMs, std::string codeCacheDir)
    : m_owner(owner),
      m_loader(std::move(loader)),
      m_name(std::move(name)),
      m_codeCacheDir(std::move(codeCacheDir)),
      m_clockMs(std::move(clockMs)) {
  if (!m_loader) throw std::invalid_argument("ScriptEnv: a module loader is required");
  // Without a clock from the host, time is milliseconds since this constructor ran, taken from a
  // steady clock, so changes to the system time do not move timers or deadlines.
  if (!m_clockMs) {
    m_clockMs = [start = std::chrono::steady_clock::now()] {
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
  }
}

EnvCore::~EnvCore() { Dispose(); }

// Near the heap limit: the current run is ended through the termination request, with a little more
// room once so that it can unwind; the room goes when the heap shrinks again. Full once more before
// that, the engine gives up (OnFatalOutOfMemory).
size_t EnvCore::NearHeapLimit(void* data, size_t currentLimit, size_t initialLimit) {
  constexpr size_t kMinHeadroom = size_t{32} << 20;
  auto* env = static_cast<EnvCore*>(data);
  // With no run in progress there is nothing to terminate, and the limit is only raised. The
  // m_outOfMemory flag later makes Terminated say "out of memory" instead of reporting a plain
  // termination.
  if (env->m_runDepth > 0) {
    env->m_outOfMemory = true;
    env->m_isolate->TerminateExecution();
  }
  // A current limit above the initial one means the extra room is already in use. Returning it
  // unchanged tells V8 that no more is coming.
  if (currentLimit > initialLimit) return currentLimit;
  // The room is a quarter of the limit but at least 32 MB: a 64 MB heap grows to 96 MB, a 256 MB
  // heap to 320 MB.
  return currentLimit + std::max(currentLimit / 4, kMinHeadroom);
}

// Builds the isolate first, with its limits and hooks, then the context, and then the parts that
// install themselves into that context. A negative debugPort means no debugger; a debugger that
// cannot start is logged and the environment runs on without one.
void EnvCore::Start(int debugPort, size_t heapLimitMegabytes) {
  GH_CHECK_THREAD(m_thread);
  RuntimePlatform();
  m_allocator = v8::ArrayBuffer::Allocator::NewDefaultAllocator();
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = m_allocator;
  // The shift turns megabytes into bytes, so 256 becomes 268435456. Zero leaves V8's own defaults
  // in place.
  if (heapLimitMegabytes > 0) params.constraints.ConfigureDefaultsFromHeapSize(0, heapLimitMegabytes << 20);
  m_isolate = v8::Isolate::New(params);
  m_isolate->SetData(kIsolateSlot, this);
  m_isolate->SetOOMErrorHandler(&OnFatalOutOfMemory);
  m_isolate->AddNearHeapLimitCallback(&EnvCore::NearHeapLimit, this);
  // Once use falls below half of the initial limit, V8 puts that limit back. NearHeapLimit can
  // then grant its headroom again for a later run.
  m_isolate->AutomaticallyRestoreInitialHeapLimit(0.5);
  // Promise reactions wait for an explicit checkpoint instead of running whenever a script call
  // returns, which leaves the moment to RunMicrotasks.
  m_isolate->SetMicrotasksPolicy(v8::MicrotasksPolicy::kExplicit);
  m_isolate->SetPromiseRejectCallback(&PromiseRejectHook);
  m_isolate->AddMessageListener(&MessageHook);
  m_isolate->SetCaptureStackTraceForUncaughtExceptions(true, 16);
  ++g_liveEnvs;
  WatchEnvironment(this);

  v8::Isolate::Scope isolateScope(m_isolate);
  v8::HandleScope handles(m_isolate);
  v8::Local<v8::Context> context = v8::Context::New(m_isolate);
  m_context.Reset(m_isolate, context);
  v8::Context::Scope contextScope(context);
  m_alive = true;

  m_binder = std::make_unique<Binder>(*this);
  m_modules = std::make_unique<ModuleSystem>(*this);
  m_timers = std::make_unique<TimerQueue>(*this);
  m_modules->Install(context);
  m_timers->Install(context);
  InstallConsole();
  // The parameterless callback is built in; class registrations add the shapes they use.
  m_binder->Shape<void()>();

  if (debugPort >= 0) {
    m_inspector = std::make_unique<ScriptInspector>(*this);
    std::string error;
    if (!m_inspector->Start(debugPort, error)) {
      Log::Error("[ScriptEnv] " + m_name + ": no debugger on port " + std::to_string(debugPort) + ": " + error);
      m_inspector.reset();
    }
  }
}

// Safe to repeat, because the null isolate ends a second call at once; the destructor relies on
// this after an explicit dispose. It throws while a script call is on the stack, since that call
// would return into a destroyed isolate.
void EnvCore::Dispose() {
  GH_CHECK_THREAD(m_thread);
  if (!m_isolate) return;
  if (m_callDepth > 0 && m_alive) throw std::logic_error("ScriptEnv: cannot dispose while its scripts run");
  {
    v8::Isolate::Scope isolateScope(m_isolate);
    v8::HandleScope handles(m_isolate);
    v8::Context::Scope contextScope(Context());
    if (m_inspector) m_inspector->Stop();
    // The code cache is saved while the environment still counts as alive and its modules are
    // loaded.
    if (m_modules) m_modules->SaveCodeCache();
    // From here on QueueSettlement drops new work and RunMicrotasks returns at once, so
    // destructors triggered by the clearing below cannot start scripts again.
    m_alive = false;
    // Wrappers drop their owners first: host objects destroyed now may still release callbacks.
    if (m_binder) m_binder->Clear();
    if (m_timers) m_timers->Clear();
    if (m_modules) m_modules->Dispose();
    m_settlements.clear();
    while (m_refs) m_refs->Release();
    m_pendingRejections.clear();
    m_builtinConsole.Reset();
    m_jsonStringify.Reset();
    m_inspector.reset();
  }
  m_binder.reset();
  m_modules.reset();
  m_timers.reset();
  // The remaining global handles must go before the isolate is disposed, as they point into its
  // heap.
  m_context.Reset();
  ForgetEnvironment(this);
  m_isolate->Dispose();
  m_isolate = nullptr;
  // The allocator goes after the isolate, which still frees its array buffers through it.
  delete m_allocator;
  m_allocator = nullptr;
  --g_liveEnvs;
}

// Pushes the reference at the head of an intrusive doubly linked list. Linking and unlinking take
// constant time and allocate nothing, however many callbacks the host holds.
void EnvCore::Link(JsRef* ref) {
  ref->m_next = m_refs;
  if (m_refs) m_refs->m_prev = ref;
  m_refs = ref;
  ++m_liveRefs;
}

void EnvCore::Unlink(JsRef* ref) {
  if (ref->m_prev)
    ref->m_prev->m_next = ref->m_next;
  else
    m_refs = ref->m_next;
  if (ref->m_next) ref->m_next->m_prev = ref->m_prev;
  ref->m_prev = ref->m_next = nullptr;
  --m_liveRefs;
}

// Shapes are told apart by id alone, and the first one registered under an id stays.
void EnvCore::RegisterShape(const ShapeInfo& shape) {
  if (!HasShape(shape.id)) m_shapes.push_back(shape);
}

bool EnvCore::HasShape(const void* id) const {
  for (const ShapeInfo& s : m_shapes)
    if (s.id == id) return true;
  return false;
}

namespace {
ScriptError Terminated(bool outOfMemory) {
  return ScriptError(outOfMemory ? "out of memory" : "script execution was terminated");
}
}  // namespace

ScriptError EnvCore::MakeError(v8::TryCatch& tryCatch) {
  if (tryCatch.HasTerminated()) return Terminated(m_outOfMemory);
  return MakeError(tryCatch.Exception(), tryCatch.Message());
}

namespace {

// Whether a stack names at least one place ("    at f (file:1:2)").
bool HasFrames(const std::string& stack) { return stack.find("\n    at ") != std::string::npos; }

// "file:line:column" of the engine's message, or "" when it has no script (an exception thrown
// while V8 links a module graph carries no script: its resource name is undefined, its line 0).
std::string PlaceOf(v8::Isolate* isolate, v8::Local<v8::Message> message) {
  if (message.IsEmpty() || !message->GetScriptResourceName()->IsString()) return {};
  std::string resource = ToUtf8(isolate, message->GetScriptResourceName());
  if (resource.empty()) return {};
  int line = message->GetLineNumber(isolate->GetCurrentContext()).FromMaybe(0);
  return resource + ":" + std::to_string(line) + ":" + std::to_string(message->GetStartColumn() + 1);
}

// The place of the first frame of a stack: "file:1:2" of "    at f (file:1:2)" or "    at file:1:2".
// Frames of the host's own scripts ("gamehost:require") are passed over, so an error raised inside
// `require` is placed at the game's call, not in the closure; a stack of host frames only keeps its first.
std::string FirstPlace(const std::string& stack) {
  std::string first;
  for (size_t at = stack.find("\n    at "); at != std::string::npos; at = stack.find("\n    at ", at + 1)) {
    // The searched marker is 8 characters long, line break included. For "f (file:1:2)" the
    // bracket is at index 2 and the length is 12, so 12 - 2 - 2 = 8 characters are kept:
    // "file:1:2".
    size_t start = at + 8, end = stack.find('\n', start);
    std::string line = stack.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == ')') {
      size_t open = line.rfind('(');
      if (open != std::string::npos) line = line.substr(open + 1, line.size() - open - 2);
    }
    // rfind with position 0 tests for a prefix, so a path that merely contains "gamehost:" further
    // on is not passed over.
    if (line.rfind("gamehost:", 0) != 0) return line;
    if (first.empty()) first = line;
  }
  return first;
}

}  // namespace

// Turns a script exception into a ScriptError with text, stack, place and the original value. For
// `throw 42` at game.js:3:1 the text is "42", the stack becomes "Uncaught 42" followed by a frame
// for game.js:3:1, and the place is "game.js:3:1". Keeping the value lets ErrorValue throw the
// very same object back later.
ScriptError EnvCore::MakeError(v8::Local<v8::Value> exception, v8::Local<v8::Message> message) {
  std::string text, stack;
  if (exception.IsEmpty()) return ScriptError("unknown script error");
  if (exception->IsObject()) {
    v8::Local<v8::Object> obj = exception.As<v8::Object>();
    text = GetStringProperty(m_isolate, obj, "message");
    stack = GetStringProperty(m_isolate, obj, "stack");
    // A thrown object that is no native Error may lack a message, and then its string form serves.
    // A native Error with an empty message keeps the empty text.
    if (text.empty() && !exception->IsNativeError()) text = ToUtf8(m_isolate, exception);
  } else {
    text = ToUtf8(m_isolate, exception);
  }
  // An exception without frames (a syntax error, a thrown primitive) has its place only in the
  // message. Once a stack has frames, the message may point at a later rethrow instead: the stack wins.
  if (!HasFrames(stack)) {
    std::string place = PlaceOf(m_isolate, message);
    if (!place.empty()) {
      if (stack.empty()) stack = exception->IsObject() ? ToUtf8(m_isolate, exception) : "Uncaught " + text;
      stack += "\n    at " + place;
    }
  }
  std::string place = FirstPlace(stack);
  return ScriptError(std::move(text), std::move(stack), std::make_shared<JsRef>(this, exception), std::move(place));
}

ScriptError EnvCore::CompileError(v8::TryCatch& tryCatch, const std::string& path) {
  if (tryCatch.HasTerminated()) return Terminated(m_outOfMemory);
  v8::Local<v8::Value> exception = tryCatch.Exception();
  // The error's own place (file:line:column of the engine's message) becomes the first frame of its
  // stack, above the frames of the code that asked for the compile (a require, an import): the error
  // object keeps it when it crosses into other code.
  if (!exception.IsEmpty() && exception->IsObject()) {
    v8::Local<v8::Object> obj = exception.As<v8::Object>();
    std::string stack = GetStringProperty(m_isolate, obj, "stack");
    std::string place = PlaceOf(m_isolate, tryCatch.Message());
    // Without a position from the engine, the path alone serves as the place, so the error still
    // names the module.
    if (place.empty()) place = path;
    if (stack.empty()) stack = ToUtf8(m_isolate, exception);
    // The frame is added only if the stack does not already start there, so an error that passes
    // through here twice does not get it twice. With place b.js:2:7 and a first frame in a.js:5:3,
    // the b.js frame goes in above the a.js one.
    if (FirstPlace(stack) != place) {
      size_t firstFrame = stack.find("\n    at ");
      stack.insert(firstFrame == std::string::npos ? stack.size() : firstFrame, "\n    at " + place);
      v8::TryCatch ignore(m_isolate);
      // A failed write, for example on a frozen object, is swallowed. The error then goes on with
      // the stack it had.
      Discard(obj->Set(Context(), NewString(m_isolate, "stack"), NewString(m_isolate, stack)));
    }
  }
  return MakeError(exception, tryCatch.Message());
}

void EnvCore::ThrowToScript(std::exception_ptr error) {
  // A terminated run keeps unwinding: an ordinary exception thrown now could be caught by a script.
  if (m_isolate->IsExecutionTerminating()) return;
  m_isolate->ThrowException(ErrorValue(error));
}

// Maps a host exception to a script value. Handlers are tried from top to bottom, so the general
// std::exception has to stay below the specific types.
v8::Local<v8::Value> EnvCore::ErrorValue(std::exception_ptr error) {
  v8::Local<v8::Value> exception;
  try {
    std::rethrow_exception(error);
  } catch (const ScriptError& e) {
    const auto& original = e.ExceptionValue();
    // A value from another environment lives in another isolate and must not be used here, so only
    // its message crosses, in a new Error. A value from this one is thrown back as the same
    // object, which keeps its identity and properties.
    if (original && original->Env() == this)
      exception = original->Get(m_isolate);
    else
      exception = v8::Exception::Error(NewString(m_isolate, e.Message()));
  } catch (const ScriptTypeError& e) {
    exception = v8::Exception::TypeError(NewString(m_isolate, e.what()));
  } catch (const ScriptRangeError& e) {
    exception = v8::Exception::RangeError(NewString(m_isolate, e.what()));
  } catch (const std::exception& e) {
    exception = v8::Exception::Error(NewString(m_isolate, e.what()));
  } catch (...) {
    exception = v8::Exception::Error(NewString(m_isolate, "unknown host exception"));
  }
  return exception;
}

// Work queued after disposal is dropped silently, since there is no context left to settle it in.
void EnvCore::QueueSettlement(std::function<void(EnvCore&)> settle) {
  if (m_alive) m_settlements.push_back(std::move(settle));
}

void EnvCore::RunSettlements() {
  if (m_settlements.empty() || !m_alive) return;
  // The queue is emptied before anything runs. A settlement that queues another one adds it to the
  // member, not to the vector being walked, and it waits for the next call.
  auto pending = std::move(m_settlements);
  m_settlements.clear();
  v8::HandleScope handles(m_isolate);
  for (auto& settle : pending) {
    if (!m_alive) return;
    settle(*this);
  }
}

void EnvCore::LogUncaught(v8::Local<v8::Value> exception, v8::Local<v8::Message> message, const char* where) {
  ScriptError e = MakeError(exception, message);
  std::string text = ToUtf8(m_isolate, exception);
  Log::Exception("[ScriptEnv] " + std::string(where) + ": " + (text.empty() ? e.Message() : text), e.Stack());
}

// Drains the microtask queue once and refuses to nest. With reportRejections false, the rejections
// found stay pending until a later call reports them.
void EnvCore::RunMicrotasks(bool reportRejections) {
  if (m_inMicrotasks || !m_alive) return;
  RunScope run(this);
  m_inMicrotasks = true;
  m_isolate->PerformMicrotaskCheckpoint();
  m_inMicrotasks = false;
  if (reportRejections) ReportUnhandledRejections();
}

// Marking the promise as handled stops a later report, and the loop removes one already noted. The
// host can thus take over a rejection and report it in its own way.
void EnvCore::ForgetRejection(v8::Local<v8::Promise> promise) {
  promise->MarkAsHandled();
  for (auto it = m_pendingRejections.begin(); it != m_pendingRejections.end(); ++it) {
    if (it->first == promise) {
      m_pendingRejections.erase(it);
      return;
    }
  }
}

// A rejection is only noted here, because a script may still attach a handler before the
// microtasks are drained. If it does, the second event takes the entry out again. Other events are
// ignored.
void EnvCore::OnPromiseReject(v8::PromiseRejectMessage& message) {
  v8::Local<v8::Promise> promise = message.GetPromise();
  if (message.GetEvent() == v8::kPromiseRejectWithNoHandler) {
    m_pendingRejections.emplace_back(v8::Global<v8::Promise>(m_isolate, promise),
                                     v8::Global<v8::Value>(m_isolate, message.GetValue()));
  } else if (message.GetEvent() == v8::kPromiseHandlerAddedAfterReject) {
    for (auto it = m_pendingRejections.begin(); it != m_pendingRejections.end(); ++it) {
      if (it->first == promise) {
        m_pendingRejections.erase(it);
        break;
      }
    }
  }
}

void EnvCore::ReportUnhandledRejections() {
  if (m_pendingRejections.empty()) return;
  // LogUncaught can run script code through getters or toString, and that code may reject further
  // promises. Moving the list out first keeps those additions away from the loop.
  auto pending = std::move(m_pendingRejections);
  m_pendingRejections.clear();
  v8::HandleScope handles(m_isolate);
  for (auto& [promise, value] : pending) LogUncaught(value.Get(m_isolate), {}, "unhandled promise rejection");
}

}  // namespace detail

// --- DebuggerWait ----------------------------------------------------------------------------------

void DebuggerWait::OnDone(std::function<void(State)> callback) {
  if (!callback) return;
  if (Done())
    callback(m_state);
  else
    m_callbacks.push_back(std::move(callback));
}

void DebuggerWait::Finish(State state, std::string error) {
  // The first result wins: a timeout after a success, or a disposal after a timeout, changes
  // nothing.
  if (Done()) return;
  m_state = state;
  m_error = std::move(error);
  // The state is already set and the list moved out, so a callback that calls OnDone again gets
  // its answer at once and does not grow the vector being walked.
  auto callbacks = std::move(m_callbacks);
  m_callbacks.clear();
  for (auto& cb : callbacks) cb(m_state);
}

// --- ScriptEnv -------------------------------------------------------------------------------------

ScriptEnv::ScriptEnv(std::shared_ptr<ModuleLoader> loader, int debugPort)
    : ScriptEnv(std::move(loader), [debugPort] {
        ScriptEnvOptions options;
        options.debugPort = debugPort;
        return options;
      }()) {}

// Registers the shared bindings first, then those of this environment, and closes the binder with
// Finish.
ScriptEnv::ScriptEnv(std::shared_ptr<ModuleLoader> loader, ScriptEnvOptions options) {
  m_core =
      std::make_shared<detail::EnvCore>(this, std::move(loader), options.name, options.clockMs, options.codeCacheDir);
  m_core->Start(options.debugPort, options.heapLimitMegabytes);
  try {
    ScriptScope scope(*this);
    Binder& binder = m_core->GetBinder();
    if (options.globalBindings)
      for (const auto& registration : ScriptBindings::All()) registration(binder);
    for (const auto& registration : options.bindings) registration(binder);
    binder.Finish();
  } catch (...) {
    // The ScriptScope was unwound on leaving the try block, so the isolate is no longer entered
    // when it is disposed. The destructor of ScriptEnv does not run for an object whose
    // constructor threw.
    m_core->Dispose();
    throw;
  }
}

ScriptEnv::~ScriptEnv() {
  try {
    Dispose();
  } catch (const std::exception& e) {
    Log::Error(std::string("[ScriptEnv] dispose failed: ") + e.what());
  }
}

int ScriptEnv::LiveCount() { return detail::g_liveEnvs.load(); }

void ScriptEnv::CheckUsable() const {
  // The thread is checked first, before the state is read, because that state belongs to the
  // environment's own thread.
  if (m_core) m_core->CheckThread();
  if (!m_core || !m_core->Alive()) throw std::logic_error("ScriptEnv: the environment has been disposed");
}

bool ScriptEnv::IsDisposed() const { return !m_core || !m_core->Alive(); }
v8::Isolate* ScriptEnv::Isolate() const { return m_core->Isolate(); }
detail::EnvCore& ScriptEnv::Core() const { return *m_core; }

Binder& ScriptEnv::GetBinder() {
  CheckUsable();
  return m_core->GetBinder();
}

// The local context handle needs an open handle scope, and the context is entered last. C++
// initialises members in the order the class declares them, not the order written here, so the
// declarations must keep this sequence.
ScriptScope::ScriptScope(ScriptEnv& env)
    : m_isolate(env.Isolate()), m_handles(env.Isolate()), m_context(env.Core().Context()), m_contextScope(m_context) {}

// The caller must hold a ScriptScope, as the returned handle lives in its handle scope. An empty
// exportName yields the whole exports value. The CallScope closes on return, so an outermost call
// drains the microtasks before the caller sees the value.
v8::Local<v8::Value> ScriptEnv::ExecuteModuleValue(const std::string& path, const std::string& exportName) {
  v8::Isolate* isolate = Isolate();
  detail::CallScope depth(m_core.get());
  v8::Local<v8::Value> exports = m_core->Modules().Execute(path);
  if (exportName.empty()) return exports;
  v8::TryCatch tryCatch(isolate);
  v8::Local<v8::Value> value;
  if (!exports->IsObject() ||
      !exports.As<v8::Object>()->Get(m_core->Context(), detail::NewString(isolate, exportName)).ToLocal(&value))
    throw ScriptError("module '" + path + "' has no export '" + exportName + "'");
  // An export that exists but holds undefined is treated like a missing one.
  if (value->IsUndefined()) throw ScriptError("module '" + path + "' has no export '" + exportName + "'");
  return value;
}

void ScriptEnv::ExecuteModule(const std::string& path) {
  CheckUsable();
  ScriptScope scope(*this);
  ExecuteModuleValue(path, {});
}

// Compiles the code as a classic script, not a module, and yields the value of its last expression
// statement. As in ExecuteModuleValue, the caller provides the scope.
v8::Local<v8::Value> ScriptEnv::EvalValue(const std::string& code, const std::string& chunkName) {
  v8::Isolate* isolate = Isolate();
  v8::Local<v8::Context> context = m_core->Context();
  detail::CallScope depth(m_core.get());
  v8::TryCatch tryCatch(isolate);
  v8::ScriptOrigin origin(isolate, detail::NewString(isolate, chunkName));
  v8::ScriptCompiler::Source source(detail::NewString(isolate, code), origin);
  v8::Local<v8::Script> script;
  if (!v8::ScriptCompiler::Compile(context, &source).ToLocal(&script)) throw m_core->CompileError(tryCatch, chunkName);
  v8::Local<v8::Value> result;
  if (!script->Run(context).ToLocal(&result)) m_core->ThrowError(tryCatch);
  return result;
}

void ScriptEnv::Eval(const std::string& code, const std::string& chunkName) {
  CheckUsable();
  ScriptScope scope(*this);
  EvalValue(code, chunkName);
}

// "1 + 2" gives "3". Null and undefined both give "", the same as an empty string result.
// Converting an object can run its toString, hence the second TryCatch.
std::string ScriptEnv::EvalText(const std::string& code, const std::string& chunkName) {
  CheckUsable();
  ScriptScope scope(*this);
  v8::Local<v8::Value> value = EvalValue(code, chunkName);
  if (value->IsNullOrUndefined()) return {};
  v8::TryCatch tryCatch(Isolate());
  v8::Local<v8::String> text;
  if (!value->ToString(m_core->Context()).ToLocal(&text)) m_core->ThrowError(tryCatch);
  return detail::ToUtf8(Isolate(), text);
}

void ScriptEnv::Tick() {
  CheckUsable();
  ScriptScope scope(*this);
  detail::RunScope run(m_core.get());
  v8::Isolate* isolate = Isolate();
  if (auto* inspector = m_core->Inspector()) inspector->Poll();
  // Each call runs one waiting engine task without blocking and returns false when none is left.
  while (v8::platform::PumpMessageLoop(detail::RuntimePlatform(), isolate)) {
  }
  // The clock is read once, so timers and wait deadlines in this tick are measured against the
  // same instant, however long the scripts take.
  const double now = m_core->NowMs();
  {
    detail::CallScope depth(m_core.get());
    m_core->RunSettlements();
    m_core->Timers().RunDue(now);
  }
  // Closing the CallScope above drains microtasks only if it was the outermost. When Tick runs
  // inside another call, this line still does it.
  m_core->RunMicrotasks();
  for (auto it = m_waits.begin(); it != m_waits.end();) {
    auto& wait = *it;
    // A deadline of 0 means no limit. Waits that ended in some other way are removed here as well.
    if (!wait->Done() && wait->deadlineMs > 0 && now >= wait->deadlineMs) wait->Finish(DebuggerWait::State::TimedOut);
    it = wait->Done() ? m_waits.erase(it) : it + 1;
  }
}

void ScriptEnv::ClearModuleCache() {
  CheckUsable();
  ScriptScope scope(*this);
  m_core->Modules().ClearCache();
}

void ScriptEnv::Dispose() {
  if (!m_core) return;
  // Waits are failed before the core goes, so that their callbacks are told of the end instead of
  // being dropped.
  for (auto& wait : m_waits) wait->Finish(DebuggerWait::State::Failed, "the environment was disposed");
  m_waits.clear();
  m_core->Dispose();
}

std::shared_ptr<DebuggerWait> ScriptEnv::WaitDebuggerAsync(double timeLimitSeconds) {
  CheckUsable();
  auto wait = std::make_shared<DebuggerWait>();
  auto* inspector = m_core->Inspector();
  // The caller still gets a wait, one that has already failed, so OnDone answers at once and no
  // null check is needed.
  if (!inspector) {
    wait->Finish(DebuggerWait::State::Failed, "the environment has no debugger");
    return wait;
  }
  // Seconds become milliseconds on the environment's clock: at 5000 ms with a limit of 2.5 s the
  // deadline is 7500, and the first Tick at or after that time ends the wait.
  if (timeLimitSeconds > 0) wait->deadlineMs = m_core->NowMs() + timeLimitSeconds * 1000.0;
  inspector->AddWait(wait);
  m_waits.push_back(wait);
  return wait;
}

int ScriptEnv::DebugPort() const {
  auto* inspector = m_core ? m_core->Inspector() : nullptr;
  return inspector ? inspector->Port() : -1;
}

void ScriptEnv::CollectGarbage() {
  CheckUsable();
  ScriptScope scope(*this);
  Isolate()->LowMemoryNotification();
  // A collection can leave follow-up tasks with the platform, so they are run now instead of at
  // the next Tick.
  while (v8::platform::PumpMessageLoop(detail::RuntimePlatform(), Isolate())) {
  }
}

}  // namespace Platform
