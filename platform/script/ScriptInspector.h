#pragma once
// The debugger of one environment: V8's inspector, reached over the DebugServer. Protocol messages
// are dispatched on the main thread, from Tick and, while a breakpoint holds the frame loop, from the
// nested message loop. Internal to ScriptEnv; main thread only (the server runs its own thread).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/DebugServer.h"
#include "platform/script/V8InspectorApi.h"

namespace Platform {
class DebuggerWait;
}

namespace Platform::detail {

class EnvCore;

class ScriptInspector final : public v8_inspector::V8InspectorClient {
 public:
  explicit ScriptInspector(EnvCore& env);
  ~ScriptInspector() override;

  bool Start(int port, std::string& error);
  void Stop();
  int Port() const { return m_server.Port(); }
  // Handles the messages and connections that arrived since the last call.
  void Poll();
  bool HasSessions() const { return !m_sessions.empty(); }
  void AddWait(std::shared_ptr<DebuggerWait> wait) { m_waits.push_back(std::move(wait)); }
  // Called right before a module's own code runs: pauses on its first statement once, after a
  // debugger the host waited for asked to run.
  void BeforeModuleRun();
  // Shows a console call in the debugger through the engine's own console.
  void ForwardConsole(const char* method, const v8::FunctionCallbackInfo<v8::Value>& info);

  // V8InspectorClient
  void runMessageLoopOnPause(int contextGroupId) override;
  void quitMessageLoopOnPause() override;
  void runIfWaitingForDebugger(int contextGroupId) override;
  v8::Local<v8::Context> ensureDefaultContextInGroup(int contextGroupId) override;
  double currentTimeMS() override;
  std::unique_ptr<v8_inspector::StringBuffer> resourceNameToUrl(const v8_inspector::StringView& name) override;

 private:
  class Session;
  void Handle(const DebugServer::Event& event);
  void ReapClosed();

  EnvCore& m_env;
  DebugServer m_server;
  std::unique_ptr<v8_inspector::V8Inspector> m_inspector;
  std::map<int, std::unique_ptr<Session>> m_sessions;
  std::vector<std::unique_ptr<Session>> m_closed;  // deleted once no dispatch is on the stack
  std::vector<std::shared_ptr<DebuggerWait>> m_waits;
  int m_dispatchDepth = 0;
  Session* m_dispatching = nullptr;   // the session whose message is being dispatched
  std::optional<int> m_breakOnStart;  // the session that ended the host's wait, until a module runs
  bool m_paused = false;
  bool m_quitPause = false;
  bool m_forwarding = false;
};

// UTF-8 and the inspector's strings.
std::string ToUtf8(const v8_inspector::StringView& view);
std::u16string ToUtf16(const std::string& utf8);

}  // namespace Platform::detail
