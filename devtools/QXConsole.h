#pragma once
// The in-game developer console. `QXConsole::Init(jsEnv)` keeps the main script environment (weakly)
// and instantiates the object template "QXConsole": a floating button that opens a panel with the
// console's list and input line, the log capture, the FPS box and both ends of the screen mirror.
// Typed lines are echoed and run as commands ("help" lists them) or, in script mode, evaluated in the
// main script environment; from its first frame the console copies the captured log into its list.
//
// Main thread only. The console catches nothing: an error of a command (a port that is not a number,
// a port that cannot be opened, a script error, a failed save) ends the command and reaches the frame
// loop, which logs it at exception level, so the console's own log capture shows it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devtools/QXConsoleConnect.h"
#include "devtools/QXConsoleDragBtn.h"
#include "devtools/QXConsoleFPSCounter.h"
#include "devtools/QXConsoleLog.h"
#include "devtools/QXConsolePanel.h"
#include "devtools/QXConsoleRemote.h"
#include "platform/engine/Component.h"
#include "platform/uikit/UiMath.h"

namespace Platform {
class ScriptEnv;
}

namespace QX::Game::Tool {

class QXConsole : public Platform::Behaviour {
 public:
  using CommandHandler = std::function<void(const std::vector<std::string>& words)>;

  static constexpr const char* kTemplateName = "QXConsole";
  static constexpr int32_t kLogLinesPerPass = 20;

  Platform::Handle<QXConsoleDragBtn> m_DragBtn;
  Platform::Handle<QXConsolePanel> m_Panel;
  Platform::Handle<QXConsoleLog> m_Log;
  Platform::Handle<QXConsoleFPSCounter> m_FPSCounter;
  Platform::Handle<QXConsoleConnect> m_Connect;
  Platform::Handle<QXConsoleRemote> m_Remote;
  std::string m_HelpStr;
  std::map<std::string, CommandHandler> m_CommandFunctions;
  // One for all consoles: set by Init, cleared when any console is destroyed. Held weakly: a
  // disposed or released environment is never called.
  static std::weak_ptr<Platform::ScriptEnv> m_JsEnv;
  bool m_IsJsMode = false;

  QXConsole();

  // Keeps `jsEnv` and instantiates the template "QXConsole" (registered on first use); every call
  // makes one more console. Throws std::runtime_error when the template makes nothing.
  static void Init(const std::shared_ptr<Platform::ScriptEnv>& jsEnv);

  void OnPanelOpen();
  void OnPanelClose();
  void OnPanelInput(const std::string& text);
  void HandleCommand(const std::string& text);
  void ExecuteJs(const std::string& js);
  void OutputLog(const QXConsoleLog::LogData& logData);

  void HandleLogCommand(const std::vector<std::string>& words);
  void HandleHelpCommand(const std::vector<std::string>& words);
  void HandleRestartCommand(const std::vector<std::string>& words);
  void HandleClearCommand(const std::vector<std::string>& words);
  void HandleJsCommand(const std::vector<std::string>& words);
  void HandleFpsCommand(const std::vector<std::string>& words);
  void HandleConnectCommand(const std::vector<std::string>& words);
  void HandleRemoteCommand(const std::vector<std::string>& words);

  // The colours the console writes in.
  static constexpr Platform::Color kWhite{1, 1, 1, 1};
  static constexpr Platform::Color kRed{1, 0, 0, 1};
  static constexpr Platform::Color kGreen{0, 1, 0, 1};
  static constexpr Platform::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

  // The words of an input line: split at every single blank, nothing trimmed or merged.
  static std::vector<std::string> SplitWords(const std::string& text);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Write(const std::string& text, Platform::Color color, int32_t lineCount = 1);
  std::function<void(std::string)> GreenWriter();

  int64_t m_ClickToken = 0, m_InputToken = 0, m_CloseToken = 0;
};

}  // namespace QX::Game::Tool
