#include "devtools/QXConsole.h"

#include <charconv>
#include <stdexcept>

#include "devtools/QXConsoleTemplate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/script/ScriptEnv.h"

namespace QX::Game::Tool {
namespace {

// Empty or only white space.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// Word 1, when there is one.
const std::string* Argument(const std::vector<std::string>& words) { return words.size() > 1 ? &words[1] : nullptr; }

bool NoneOrBlank(const std::vector<std::string>& words) {
  const std::string* a = Argument(words);
  return !a || Blank(*a);
}

// Words from `from` on, joined by single blanks (the line behind them as typed).
std::string Rest(const std::vector<std::string>& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) {
    if (i > from) out += ' ';
    out += words[i];
  }
  return out;
}

// A decimal port 0..65535, digits only.
bool ParsePort(const std::string& text, int32_t& port) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > 65535) return false;
  port = value;
  return true;
}

// A decimal int as the scripts' platform parses it: white space around it and a sign allowed.
int32_t ParseInt(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  size_t e = text.find_last_not_of(" \t\r\n");
  std::string_view t = b == std::string::npos ? std::string_view() : std::string_view(text).substr(b, e - b + 1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int32_t value = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    throw std::invalid_argument("[QXConsole] not a port number: \"" + text + "\"");
  return value;
}

const char* const kHelpLines[] = {
    "QXConsole",
    "    log:日志命令",
    "        filter 过滤日志输出 eg:log filter error",
    "        save 保存日志文件 eg:log save",
    "        share 分享日志 eg:log share",
    "        stop 停止日志输出 eg:log stop",
    "    clear 清除",
    "    js 运行js代码 eg:js console.log(\"js\")",
    "        mode 进入js模式，输入即运行js eg:js mode",
    "        exit 退出js模式",
    "    restart 重启游戏 eg:restart main 重启到main场景",
    "    fps 显示/隐藏fps值 ",
    "        show 显示fps值 ",
    "        hide 隐藏fps值 ",
    "    connect 连接控制端 eg:connect 192.168.1.100:12100",
    "    remote 开启远程控制端 eg:remote 12100 端口号",
};
constexpr int32_t kHelpLineCount = static_cast<int32_t>(std::size(kHelpLines));

}  // namespace

std::weak_ptr<Platform::ScriptEnv> QXConsole::m_JsEnv;

QXConsole::QXConsole() {
  for (int32_t i = 0; i < kHelpLineCount; ++i) {
    if (i > 0) m_HelpStr += '\n';
    m_HelpStr += kHelpLines[i];
  }
}

void QXConsole::Init(const std::shared_ptr<Platform::ScriptEnv>& jsEnv) {
  m_JsEnv = jsEnv;
  RegisterConsoleTemplates();
  if (!Platform::Templates::Instantiate(kTemplateName))
    throw std::runtime_error(std::string("[QXConsole] the object template \"") + kTemplateName + "\" made nothing");
}

std::vector<std::string> QXConsole::SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (true) {
    const size_t blank = text.find(' ', start);
    if (blank == std::string::npos) {
      words.push_back(text.substr(start));
      return words;
    }
    words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
}

void QXConsole::Awake() {
  const Platform::Handle<QXConsole> self(this);
  if (QXConsoleDragBtn* button = m_DragBtn.Get())
    m_ClickToken = button->ClickCallback.Add([self] {
      if (QXConsole* c = self.Get()) c->OnPanelOpen();
    });
  if (QXConsolePanel* panel = m_Panel.Get()) {
    m_InputToken = panel->InputCallback.Add([self](std::string text) {
      if (QXConsole* c = self.Get()) c->OnPanelInput(text);
    });
    m_CloseToken = panel->CloseCallback.Add([self] {
      if (QXConsole* c = self.Get()) c->OnPanelClose();
    });
  }
  auto add = [this](const char* name, void (QXConsole::*handler)(const std::vector<std::string>&)) {
    m_CommandFunctions[name] = [self = Platform::Handle<QXConsole>(this), handler](const std::vector<std::string>& w) {
      if (QXConsole* c = self.Get()) (c->*handler)(w);
    };
  };
  add("log", &QXConsole::HandleLogCommand);
  add("help", &QXConsole::HandleHelpCommand);
  add("restart", &QXConsole::HandleRestartCommand);
  add("clear", &QXConsole::HandleClearCommand);
  add("js", &QXConsole::HandleJsCommand);
  add("fps", &QXConsole::HandleFpsCommand);
  add("connect", &QXConsole::HandleConnectCommand);
  add("remote", &QXConsole::HandleRemoteCommand);
}

void QXConsole::Start() {
  if (QXConsoleDragBtn* button = m_DragBtn.Get()) button->GetGameObject()->SetActive(true);
  if (QXConsolePanel* panel = m_Panel.Get()) panel->GetGameObject()->SetActive(false);
  HandleHelpCommand({"help"});
  HandleLogCommand({"log"});
}

void QXConsole::OnDestroy() {
  m_JsEnv.reset();
  if (QXConsoleDragBtn* button = m_DragBtn.Get()) button->ClickCallback.Remove(m_ClickToken);
  if (QXConsolePanel* panel = m_Panel.Get()) {
    panel->InputCallback.Remove(m_InputToken);
    panel->CloseCallback.Remove(m_CloseToken);
  }
}

void QXConsole::Write(const std::string& text, Platform::Color color, int32_t lineCount) {
  if (QXConsolePanel* panel = m_Panel.Get()) panel->AddText(QXConsoleTextType::Output, text, color, lineCount);
}

std::function<void(std::string)> QXConsole::GreenWriter() {
  return [self = Platform::Handle<QXConsole>(this)](std::string text) {
    if (QXConsole* c = self.Get()) c->Write(text, kGreen);
  };
}

void QXConsole::OnPanelOpen() {
  if (QXConsoleDragBtn* button = m_DragBtn.Get()) button->GetGameObject()->SetActive(false);
  if (QXConsolePanel* panel = m_Panel.Get()) panel->GetGameObject()->SetActive(true);
}

void QXConsole::OnPanelClose() {
  if (QXConsoleDragBtn* button = m_DragBtn.Get()) button->GetGameObject()->SetActive(true);
  if (QXConsolePanel* panel = m_Panel.Get()) panel->GetGameObject()->SetActive(false);
}

void QXConsole::OnPanelInput(const std::string& text) {
  if (QXConsolePanel* panel = m_Panel.Get()) panel->AddText(QXConsoleTextType::Input, text, kWhite, 1);
  HandleCommand(text);
}

void QXConsole::HandleCommand(const std::string& text) {
  if (m_IsJsMode) {
    ExecuteJs(text);
    return;
  }
  const std::vector<std::string> words = SplitWords(text);
  auto it = m_CommandFunctions.find(words[0]);
  if (it == m_CommandFunctions.end()) {
    Write("未知命令", kWhite);
    return;
  }
  const CommandHandler handler = it->second;  // a handler may change the table
  handler(words);
}

void QXConsole::HandleLogCommand(const std::vector<std::string>& words) {
  QXConsoleLog* log = m_Log.Get();
  if (!log) return;
  auto output = [self = Platform::Handle<QXConsole>(this)](const QXConsoleLog::LogData& data) {
    if (QXConsole* c = self.Get()) c->OutputLog(data);
  };
  if (NoneOrBlank(words)) {
    log->SetOutput(output, "", kLogLinesPerPass);
    return;
  }
  const std::string& a = words[1];
  if (a == "filter") {
    log->SetOutput(output, Rest(words, 2), kLogLinesPerPass);
  } else if (a == "stop") {
    log->ClearOutput();
  } else if (a == "save") {
    std::optional<std::string> path = log->SaveFile();
    if (!path) throw std::runtime_error("[QXConsole] log save: no log file, the engine has no persistent data folder");
    Write("保存成功 " + *path, kGreen);
  } else if (a == "share") {
    log->ShareLogFile();
    Write("分享成功", kGreen);
  }
}

void QXConsole::HandleHelpCommand(const std::vector<std::string>&) { Write(m_HelpStr, kRed, kHelpLineCount); }

void QXConsole::HandleRestartCommand(const std::vector<std::string>& words) {
  if (NoneOrBlank(words))
    Platform::SceneManager::LoadScene(0);
  else
    Platform::SceneManager::LoadScene(words[1]);
}

void QXConsole::HandleClearCommand(const std::vector<std::string>&) {
  if (QXConsolePanel* panel = m_Panel.Get()) panel->Clear();
}

void QXConsole::HandleJsCommand(const std::vector<std::string>& words) {
  if (NoneOrBlank(words)) return;
  if (words[1] == "mode") {
    m_IsJsMode = true;
    Write("进入js代码模式", kWhite);
  } else if (words[1] == "exit") {
    m_IsJsMode = false;
    Write("离开js代码模式", kWhite);
  } else {
    ExecuteJs(" " + Rest(words, 1));  // the blank behind "js" stays
  }
}

void QXConsole::ExecuteJs(const std::string& js) {
  if (js == "js exit") {
    HandleJsCommand({"js", "exit"});
    return;
  }
  const std::shared_ptr<Platform::ScriptEnv> env = m_JsEnv.lock();
  if (!env || env->IsDisposed()) return;
  Write(env->EvalText(js, "chunk"), kWhite);
}

void QXConsole::OutputLog(const QXConsoleLog::LogData& logData) {
  const Platform::Color color = logData.Type == LogType::Error     ? kRed
                                : logData.Type == LogType::Warning ? kYellow
                                                                   : kWhite;
  Write(logData.Str, color, 2);
}

void QXConsole::HandleFpsCommand(const std::vector<std::string>& words) {
  QXConsoleFPSCounter* fps = m_FPSCounter.Get();
  if (!fps) return;
  if (words.size() == 1 || words[1] == "show")
    fps->ShowFps(true);
  else if (words[1] == "hide")
    fps->ShowFps(false);
}

void QXConsole::HandleConnectCommand(const std::vector<std::string>& words) {
  if (NoneOrBlank(words)) return;
  QXConsoleConnect* connect = m_Connect.Get();
  if (words[1] == "exit") {
    if (connect) connect->Clear();
    Write("退出远程连接", kGreen);
    return;
  }
  const std::vector<std::string> parts = [&] {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t colon; (colon = words[1].find(':', start)) != std::string::npos; start = colon + 1)
      out.push_back(words[1].substr(start, colon - start));
    out.push_back(words[1].substr(start));
    return out;
  }();
  int32_t port = 0;
  if (parts.size() < 2 || parts[0].empty() || !ParsePort(parts[1], port)) {
    Write("Ip,端口不正确", kRed);
    return;
  }
  if (!connect) return;
  connect->EventCallback = GreenWriter();
  connect->SetStart(parts[0], port);
}

void QXConsole::HandleRemoteCommand(const std::vector<std::string>& words) {
  if (NoneOrBlank(words)) return;
  QXConsoleRemote* remote = m_Remote.Get();
  if (words[1] == "exit") {
    if (remote) remote->Clear();
    Write("退出远程控制", kGreen);
    return;
  }
  const int32_t port = ParseInt(words[1]);
  if (!remote) return;
  remote->EventCallback = GreenWriter();
  remote->SetStart(port);  // throws when the port cannot be opened: no confirmation then
  Write("开启控制成功port:" + std::to_string(port) + "等待连接...", kGreen);
}

}  // namespace QX::Game::Tool
