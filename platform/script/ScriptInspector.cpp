/*
 * Connects V8's inspector to the WebSocket debug server, so a debugger can drive one environment's
 * isolate. Server events are taken on the script's thread, by Poll or by the loop that runs while
 * a script is paused, and both pass them to Handle, which opens, feeds or closes a session. V8's
 * answers travel back through the session's channel to the same server connection. Because a
 * message can pause a script and that pause handles more messages, closed sessions are parked
 * until no dispatch or pause is on the stack.
 */
#include "platform/script/ScriptInspector.h"

#include <libplatform/libplatform.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "platform/engine/Log.h"
#include "platform/engine/TextCodec.h"
#include "platform/script/EnvCore.h"
#include "platform/script/ScriptEnv.h"

namespace Platform::detail {

extern const std::string_view kDebugProtocolJson;  // DebugProtocolJson.cpp, generated

namespace {

// The context and every session register under this same id; V8 lets a session see only the
// contexts of its own group.
constexpr int kContextGroup = 1;
constexpr std::string_view kBreakOnStart = "Break on start";  // the reason node gives a debugger that waited

// Builds a random id in the UUID version 4 layout: the literal 4 is the version digit, and 0x8000
// | 14 random bits keeps the fourth group within 8000 to bfff. The text is 36 characters, so it
// fits the buffer with its terminator.
std::string NewTargetId() {
  std::random_device device;
  std::mt19937_64 gen((static_cast<uint64_t>(device()) << 32) ^ device());
  uint64_t a = gen(), b = gen();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
  return buf;
}

}  // namespace

// An 8-bit view holds Latin-1, not UTF-8, so it needs converting too: the byte E9 becomes C3 A9.
std::string ToUtf8(const v8_inspector::StringView& view) {
  if (view.is8Bit()) return Latin1ToUtf8(view.characters8(), view.length());
  return Utf16ToUtf8({reinterpret_cast<const char16_t*>(view.characters16()), view.length()});
}

std::u16string ToUtf16(const std::string& utf8) { return Utf8ToUtf16(utf8); }

// One debugger connection. V8 keeps the raw channel pointer given in Connect, so the object must
// stay at its address while the inner session lives; the owner therefore moves only unique_ptrs to
// it. Connect must come before Dispatch.
class ScriptInspector::Session final : public v8_inspector::V8Inspector::Channel {
 public:
  Session(ScriptInspector& owner, int id) : m_owner(owner), m_id(id) {}
  void Connect() { session = m_owner.m_inspector->connect(kContextGroup, this, v8_inspector::StringView()); }
  void Dispatch(const std::string& text) {
    std::u16string u16 = ToUtf16(text);
    session->dispatchProtocolMessage(
        v8_inspector::StringView(reinterpret_cast<const uint16_t*>(u16.data()), u16.size()));
  }
  void sendResponse(int, std::unique_ptr<v8_inspector::StringBuffer> message) override {
    m_owner.m_server.Send(m_id, ToUtf8(message->string()));
  }
  void sendNotification(std::unique_ptr<v8_inspector::StringBuffer> message) override {
    m_owner.m_server.Send(m_id, ToUtf8(message->string()));
  }
  // Responses and notifications are sent as they arrive, so nothing is left to flush.
  void flushProtocolNotifications() override {}

  std::unique_ptr<v8_inspector::V8InspectorSession> session;

 private:
  ScriptInspector& m_owner;
  int m_id;
};

ScriptInspector::ScriptInspector(EnvCore& env) : m_env(env) {}

ScriptInspector::~ScriptInspector() { Stop(); }

bool ScriptInspector::Start(int port, std::string& error) {
  v8::Isolate* isolate = m_env.Isolate();
  m_inspector = v8_inspector::V8Inspector::create(isolate, this);
  const std::string& name = m_env.Name();
  m_inspector->contextCreated(v8_inspector::V8ContextInfo(
      m_env.Context(), kContextGroup,
      v8_inspector::StringView(reinterpret_cast<const uint8_t*>(name.data()), name.size())));
  DebugServer::Target target;
  target.id = NewTargetId();
  target.title = name + " [" + std::to_string(::getpid()) + "]";
  target.url = "gamehost://" + name;
  target.browser = std::string("gamehost/v") + v8::V8::GetVersion();
  target.protocol = kDebugProtocolJson;
  // A failed start undoes the context registration, leaving m_inspector null as before the call,
  // so a later Stop skips that part.
  if (!m_server.Start(port, target, error)) {
    m_inspector->contextDestroyed(m_env.Context());
    m_inspector.reset();
    return false;
  }
  Log::Info("[ScriptEnv] " + name + ": debugger listening on ws://127.0.0.1:" + std::to_string(m_server.Port()) + "/" +
            target.id);
  return true;
}

// Order matters: the server stops first, and the sessions go before the inspector they were
// connected to. The destructor calls this again after an explicit Stop, which then finds empty
// lists and a null inspector.
void ScriptInspector::Stop() {
  m_server.Stop();
  for (auto& wait : m_waits) wait->Finish(DebuggerWait::State::Failed, "the debugger stopped");
  m_waits.clear();
  m_sessions.clear();
  m_closed.clear();
  if (m_inspector) {
    m_inspector->contextDestroyed(m_env.Context());
    m_inspector.reset();
  }
}

void ScriptInspector::Handle(const DebugServer::Event& event) {
  using Kind = DebugServer::Event::Kind;
  switch (event.kind) {
    case Kind::Open: {
      auto session = std::make_unique<Session>(*this, event.session);
      session->Connect();
      m_sessions[event.session] = std::move(session);
      break;
    }
    case Kind::Message: {
      auto it = m_sessions.find(event.session);
      if (it == m_sessions.end()) break;
      Session* session = it->second.get();
      // Dispatch can nest: a message that evaluates code may hit a breakpoint, and the pause loop
      // then handles the next message inside this call. The depth goes 1, 2, 1, 0, and the outer
      // session is restored after the inner one.
      Session* outer = m_dispatching;
      m_dispatching = session;
      ++m_dispatchDepth;
      session->Dispatch(event.text);
      --m_dispatchDepth;
      m_dispatching = outer;
      break;
    }
    case Kind::Close: {
      auto it = m_sessions.find(event.session);
      if (it == m_sessions.end()) break;
      // The session leaves the map at once, so later messages for its id are dropped, but it is
      // not destroyed here: its own Dispatch may still be running further up the stack.
      std::unique_ptr<Session> session = std::move(it->second);
      m_sessions.erase(it);
      // A debugger that goes away while the program is paused must not leave it paused.
      session->session->resume();
      if (m_sessions.empty()) m_quitPause = true;
      m_closed.push_back(std::move(session));
      break;
    }
  }
}

void ScriptInspector::ReapClosed() {
  if (m_dispatchDepth == 0 && !m_paused) m_closed.clear();
}

void ScriptInspector::Poll() {
  for (const auto& event : m_server.TakeEvents()) Handle(event);
  ReapClosed();
}

// V8 calls this when a script pauses, and the script stays paused until it returns. The quit flag
// is cleared first because the last session's closing sets it outside a pause too, and a stale
// value would end this pause immediately.
void ScriptInspector::runMessageLoopOnPause(int) {
  if (m_paused) return;
  m_paused = true;
  m_quitPause = false;
  v8::Isolate* isolate = m_env.Isolate();
  while (!m_quitPause && !m_sessions.empty()) {
    if (m_env.RunState().abortPause.load()) {
      // The watchdog ends this run: let it go on to its termination.
      for (auto& [id, session] : m_sessions) session->session->resume();
      break;
    }
    // The bounded wait lets the loop look at abortPause again even when the debugger sends
    // nothing.
    m_server.WaitForEvents(std::chrono::milliseconds(50));
    for (const auto& event : m_server.TakeEvents()) {
      Handle(event);
    }
    // Each call runs at most one platform task, so this repeats until none is ready.
    while (v8::platform::PumpMessageLoop(RuntimePlatform(), isolate)) {
    }
  }
  m_paused = false;
}

void ScriptInspector::quitMessageLoopOnPause() { m_quitPause = true; }

void ScriptInspector::runIfWaitingForDebugger(int) {
  if (m_waits.empty()) return;
  // The host waited for this debugger: the next module the host runs pauses on its first statement,
  // as a debugger that started a program paused at its start expects, so it can set breakpoints in
  // the start-up code first.
  for (const auto& [id, session] : m_sessions)
    if (session.get() == m_dispatching) m_breakOnStart = id;
  // The list is emptied before any Finish, since a callback may start a new wait; that one then
  // stays for the next debugger instead of changing the list being walked.
  auto waits = std::move(m_waits);
  m_waits.clear();
  for (auto& wait : waits) wait->Finish(DebuggerWait::State::Attached);
}

// Works once per wait: the id is reset before the lookup, so a debugger that left in the meantime
// causes no pause now or later. Keeping an id rather than a pointer makes that check possible.
void ScriptInspector::BeforeModuleRun() {
  if (!m_breakOnStart) return;
  auto it = m_sessions.find(*m_breakOnStart);
  m_breakOnStart.reset();
  if (it == m_sessions.end()) return;
  it->second->session->schedulePauseOnNextStatement(
      v8_inspector::StringView(reinterpret_cast<const uint8_t*>(kBreakOnStart.data()), kBreakOnStart.size()),
      v8_inspector::StringView());
}

v8::Local<v8::Context> ScriptInspector::ensureDefaultContextInGroup(int) { return m_env.Context(); }

double ScriptInspector::currentTimeMS() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<v8_inspector::StringBuffer> ScriptInspector::resourceNameToUrl(
    const v8_inspector::StringView& nameView) {
  std::string name = ToUtf8(nameView);
  if (name.empty() || name[0] != '/') return nullptr;
  // Absolute file paths become file URLs, which editors map back to their files.
  std::string url = "file://";
  static const char* kHex = "0123456789ABCDEF";
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return v8_inspector::StringBuffer::create(
      v8_inspector::StringView(reinterpret_cast<const uint8_t*>(url.data()), url.size()));
}

// Passes a console call on to the built-in console, where an attached debugger sees it. If that
// call runs script that logs again, m_forwarding stops the nested call from being forwarded.
void ScriptInspector::ForwardConsole(const char* method, const v8::FunctionCallbackInfo<v8::Value>& info) {
  if (m_forwarding) return;
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> builtin = m_env.BuiltinConsole();
  // Exceptions from the lookup or the call end here, so forwarding doesn't make the script's own
  // console call throw.
  v8::TryCatch ignore(isolate);
  v8::Local<v8::Value> fn;
  if (!builtin->Get(context, NewString(isolate, method)).ToLocal(&fn) || !fn->IsFunction()) return;
  std::vector<v8::Local<v8::Value>> args;
  for (int i = 0; i < info.Length(); ++i) args.push_back(info[i]);
  m_forwarding = true;
  Discard(fn.As<v8::Function>()->Call(context, builtin, static_cast<int>(args.size()), args.data()));
  m_forwarding = false;
}

}  // namespace Platform::detail
