// The developer console as its users drive it: typed lines through the panel's input, the commands
// and what they write, script evaluation in the main environment (held weakly), the log commands with
// the log file, the mirror commands against the console's own viewer, and restarts.
#include "devtools/QXConsole.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "devtools/bindings.h"
#include "platform/engine/Device.h"
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ShareSheet.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/testing/TestSupport.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/bindings.h"

namespace QX::Game::Tool {
namespace {

namespace fs = std::filesystem;
using Platform::Color;

struct Line {
  QXConsoleTextType type;
  std::string text;
  Color color;
  int32_t lineCount;
  bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Line& l) {
  return o << "{" << static_cast<int>(l.type) << ", \"" << l.text << "\", " << l.color.r << " " << l.color.g << " "
           << l.color.b << ", " << l.lineCount << "}";
}
Line Out(std::string text, Color color = QXConsole::kWhite) { return {QXConsoleTextType::Output, text, color, 1}; }

class QXConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetOutput([this](Platform::LogLevel level, std::string_view line) {
      if (level != Platform::LogLevel::Info) problems.emplace_back(line);
    });
    engine = std::make_unique<Platform::Testing::SteppedEngine>(
        Platform::EngineOptions{.dataPath = scratch.Path(), .screenWidth = 1080, .screenHeight = 1920});
    Platform::SceneManager::RegisterScene("Zero", [](Platform::Scene&) {});
    Platform::SceneManager::RegisterScene("Other", [](Platform::Scene&) {});
    ASSERT_TRUE(engine->engine->GetScenes().OpenFirstScene(0));
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = {&Platform::RegisterPlatformBindings, &Platform::RegisterUikitBindings, &RegisterDevtoolsBindings};
    env = std::make_shared<Platform::ScriptEnv>(std::make_shared<ScriptTest::MemoryLoader>(), options);
    QXConsole::Init(env);
    Platform::Log::Info("logged before the console's first frame");
    Step();
    console = Platform::GameObject::FindObjectOfType<QXConsole>();
    ASSERT_NE(console, nullptr);
    panel = console->m_Panel.Get();
  }
  void TearDown() override {
    engine.reset();
    if (env) env->Dispose();
    Platform::Log::ResetOutput();
  }
  void Step(double dt = 1.0 / 60) { engine->Step(dt); }
  // Types a line into the panel's input and submits it, as the send button does.
  void Type(const std::string& text) {
    panel->m_InputField->SetText(text);
    panel->OnInputSend();
  }
  std::vector<Line> Lines(size_t from = 0) {
    std::vector<Line> out;
    for (size_t i = from; i < panel->m_Datas.size(); ++i) {
      const QXConsoleTextData& d = panel->m_Datas[i];
      out.push_back({d.Type, d.Text, d.TextColor, d.LineCount});
    }
    return out;
  }
  // What typing `text` writes after its echo.
  std::vector<Line> Run(const std::string& text) {
    const size_t before = panel->m_Datas.size();
    Type(text);
    std::vector<Line> lines = Lines(before);
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return lines;
    EXPECT_EQ(lines[0], (Line{QXConsoleTextType::Input, text, QXConsole::kWhite, 1}));
    return std::vector<Line>(lines.begin() + 1, lines.end());
  }
  template <class Pred>
  bool StepUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
    }
    return true;
  }

  Platform::Testing::ScratchDir scratch;
  std::unique_ptr<Platform::Testing::SteppedEngine> engine;
  std::shared_ptr<Platform::ScriptEnv> env;
  QXConsole* console = nullptr;
  QXConsolePanel* panel = nullptr;
  std::vector<std::string> problems;  // warnings and errors of the log
};

TEST_F(QXConsoleTest, FirstFrameShowsTheButtonWritesTheHelpAndCopiesTheLog) {
  EXPECT_TRUE(console->m_DragBtn->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
  ASSERT_GE(panel->m_Datas.size(), 2u);
  const Line help = Lines()[0];
  EXPECT_EQ(help.type, QXConsoleTextType::Output);
  EXPECT_EQ(help.color, QXConsole::kRed);
  EXPECT_EQ(help.lineCount, 16);
  EXPECT_EQ(help.text, console->m_HelpStr);
  std::vector<std::string> helpLines;
  std::stringstream s(help.text);
  for (std::string l; std::getline(s, l);) helpLines.push_back(l);
  ASSERT_EQ(helpLines.size(), 16u);
  EXPECT_EQ(helpLines[0], "QXConsole");
  EXPECT_EQ(helpLines[7], "    js 运行js代码 eg:js console.log(\"js\")");
  EXPECT_EQ(helpLines[11], "    fps 显示/隐藏fps值 ");
  EXPECT_EQ(helpLines[14].rfind("    connect 连接控制端 eg:connect ", 0), 0u);
  EXPECT_TRUE(helpLines[14].ends_with(":12100"));
  EXPECT_FALSE(help.text.ends_with("\n"));
  // The log from its first entry, two text lines each.
  const Line copied = Lines()[1];
  EXPECT_EQ(copied.lineCount, 2);
  EXPECT_NE(copied.text.find("] logged before the console's first frame\n"), std::string::npos) << copied.text;

  // The button opens the panel, the panel's close button closes it.
  console->m_DragBtn->ClickCallback.Raise();
  EXPECT_FALSE(console->m_DragBtn->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
  panel->m_CloseBtn->Press();
  EXPECT_TRUE(console->m_DragBtn->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
}

TEST_F(QXConsoleTest, CommandsWriteWhatTheyShould) {
  Run("log stop");
  const Color red = QXConsole::kRed, green = QXConsole::kGreen;
  struct Case {
    std::string input;
    std::vector<Line> written;
  } cases[] = {
      {"nope", {Out("未知命令")}},
      {" help", {Out("未知命令")}},
      {"HELP", {Out("未知命令")}},
      {"log bogus", {}},
      {"js", {}},
      {"js  ", {}},
      {"js exit", {Out("离开js代码模式")}},
      {"fps", {}},
      {"fps hide", {}},
      {"fps  show", {}},
      {"connect", {}},
      {"connect  ", {}},
      {"connect 10.0.0.1", {Out("Ip,端口不正确", red)}},
      {"connect 10.0.0.1:x", {Out("Ip,端口不正确", red)}},
      {"connect 10.0.0.1:70000", {Out("Ip,端口不正确", red)}},
      {"connect 10.0.0.1:", {Out("Ip,端口不正确", red)}},
      {"connect :12100", {Out("Ip,端口不正确", red)}},
      {"connect exit", {Out("退出远程连接", green)}},
      {"remote", {}},
      {"remote exit", {Out("退出远程控制", green)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Run(c.input), c.written);
  }
  EXPECT_FALSE(console->m_IsJsMode);
  EXPECT_EQ(Platform::Screen::Width(), 1080);  // "connect exit" without a start restores nothing
  // fps: alone shows, "hide" hides, a blank argument changes nothing.
  Run("fps");
  EXPECT_TRUE(console->m_FPSCounter->m_IsShowFps);
  Run("fps ");
  EXPECT_TRUE(console->m_FPSCounter->m_IsShowFps);
  Run("fps hide");
  EXPECT_FALSE(console->m_FPSCounter->m_IsShowFps);

  Type("clear");
  EXPECT_TRUE(panel->m_Datas.empty());
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(QXConsoleTest, ScriptCodeRunsInTheMainEnvironment) {
  Run("log stop");
  EXPECT_EQ(Run("js 1+1"), std::vector<Line>{Out("2")});
  EXPECT_EQ(Run("js globalThis.seen = '|' + ' x'"), std::vector<Line>{Out("| x")});
  EXPECT_EQ(Run("js null"), std::vector<Line>{Out("")});
  EXPECT_EQ(Run("js (function(){ return typeof undefined; })()"), std::vector<Line>{Out("undefined")});
  EXPECT_EQ(Run("js  1+1"), std::vector<Line>{});  // a blank argument: nothing runs
  // The code is the line behind "js", its leading blank included: column 2 of the chunk.
  EXPECT_EQ(Run("js new Error().stack.split('\\n')[1].trim()"), std::vector<Line>{Out("at chunk:1:2")});

  EXPECT_EQ(Run("js mode"), std::vector<Line>{Out("进入js代码模式")});
  EXPECT_EQ(Run("40 + 2"), std::vector<Line>{Out("42")});
  EXPECT_EQ(Run("seen"), std::vector<Line>{Out("| x")});
  // In script mode every line is code, commands included; errors reach the caller (the frame loop)
  // after the echo, and the input keeps its text.
  for (const std::string code : {"help", "js mode", " js exit", "throw new Error('from the console')"}) {
    SCOPED_TRACE(code);
    const size_t before = panel->m_Datas.size();
    panel->m_InputField->SetText(code);
    EXPECT_THROW(panel->OnInputSend(), Platform::ScriptError);
    ASSERT_EQ(panel->m_Datas.size(), before + 1);
    EXPECT_EQ(panel->m_Datas.back().Text, code);
    EXPECT_EQ(panel->m_InputField->GetText(), code);
  }
  EXPECT_TRUE(console->m_IsJsMode);
  EXPECT_EQ(Run("js exit"), std::vector<Line>{Out("离开js代码模式")});
  EXPECT_FALSE(console->m_IsJsMode);

  // Held weakly: a disposed environment is never called.
  env->Dispose();
  EXPECT_EQ(Run("js 1+1"), std::vector<Line>{});
  env.reset();
  EXPECT_TRUE(QXConsole::m_JsEnv.expired());
  EXPECT_EQ(Run("js 1+1"), std::vector<Line>{});
}

TEST_F(QXConsoleTest, ScriptErrorOfATypedLineReachesTheFrameLoopsLog) {
  Run("log stop");
  console->OnPanelOpen();  // the panel reads the keyboard while it is shown
  panel->m_InputField->SetText("js nosuchname");
  Platform::Input::InjectKeyPress(Platform::KeyCode::Return);  // the panel submits in its frame step
  Step();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("nosuchname is not defined"), std::string::npos) << problems[0];
  // The console's own capture has it too.
  Run("log filter nosuchname");
  Step();
  bool copied = false;
  for (const Line& l : Lines()) copied |= l.lineCount == 2 && l.text.find("[Exception]") == 0;
  EXPECT_TRUE(copied);
}

TEST_F(QXConsoleTest, LogCommandsFilterSaveShareAndStop) {
  Type("clear");
  Platform::Log::Error("disk ERROR one");
  Platform::Log::Warning("careful");
  Step();
  auto copies = [&] {
    std::vector<Line> out;
    for (const Line& l : Lines())
      if (l.lineCount == 2) out.push_back(l);
    return out;
  };
  const size_t all = copies().size();
  EXPECT_EQ(all, 2u);  // the error and the warning, copied as they came
  const std::vector<Line> last = copies();
  EXPECT_EQ(last[last.size() - 2].color, QXConsole::kRed);
  EXPECT_EQ(last.back().color, QXConsole::kYellow);

  Type("clear");
  Run("log filter error");  // from the first entry, only entries that contain the text in any case
  Step();
  ASSERT_FALSE(copies().empty());
  for (const Line& l : copies()) EXPECT_NE(l.text.find("Error"), std::string::npos) << l.text;
  Type("clear");
  Run("log  save");  // two blanks: an empty argument, so "log" alone: every entry again
  Step();
  EXPECT_GT(copies().size(), all);  // the entries from before the clear too

  Run("log stop");
  const std::vector<Line> saved = Run("log save");
  ASSERT_EQ(saved.size(), 1u);
  const std::string prefix = "保存成功 ";
  ASSERT_EQ(saved[0].text.rfind(prefix, 0), 0u);
  EXPECT_EQ(saved[0].color, QXConsole::kGreen);
  const fs::path file = saved[0].text.substr(prefix.size());
  EXPECT_EQ(file.parent_path(), scratch.Path() / "log");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("] disk ERROR one\n"), std::string::npos);
  EXPECT_EQ(Run("log share"), std::vector<Line>{Out("分享成功", QXConsole::kGreen)});
  EXPECT_EQ(Platform::ShareSheet::Shared().back().file, file.string());

  Type("clear");
  Platform::Log::Info("not copied");
  Step();
  EXPECT_TRUE(copies().empty());
  EXPECT_GT(console->m_Log->m_LogList.size(), all);  // capture goes on
}

TEST_F(QXConsoleTest, RemoteAndConnectMirrorTheConsolesOwnScreen) {
  Run("log stop");
  console->m_Remote->m_BindAddress = "127.0.0.1";
  EXPECT_THROW(Type("remote twelve"), std::invalid_argument);
  const std::vector<Line> started = Run("remote 0");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], Out("开启控制成功port:0等待连接...", QXConsole::kGreen));
  const int port = console->m_Remote->Port();
  ASSERT_GT(port, 0);

  // A second viewer on the same port cannot open it, and writes no confirmation.
  QXConsoleRemote* other = Platform::GameObject::Create("Other")->AddComponent<QXConsoleRemote>();
  other->m_BindAddress = "127.0.0.1";
  const size_t before = panel->m_Datas.size();
  other->SetStart(0);
  console->m_Remote->m_BindAddress = "127.0.0.1";
  EXPECT_THROW(Type("remote " + std::to_string(other->Port())), std::system_error);
  EXPECT_EQ(panel->m_Datas.size(), before + 1);  // the echo only
  EXPECT_EQ(console->m_Remote->Port(), port);    // still listening where it was

  EXPECT_EQ(Run("connect 127.0.0.1:" + std::to_string(port) + ":ignored"), std::vector<Line>{});
  EXPECT_EQ(Platform::Screen::Width(), 360);
  EXPECT_EQ(Platform::Screen::Height(), 640);
  // Both ends report the link in green: the sender's remote address, the viewer's own.
  ASSERT_TRUE(StepUntil([&] {
    int n = 0;
    for (const Line& l : Lines()) n += l == Out("成功连接：127.0.0.1", QXConsole::kGreen);
    return n == 2;
  }));
  ASSERT_TRUE(StepUntil([&] { return console->m_Remote->m_ScreenShot && console->m_Remote->m_ScreenShot->UploadCount() > 0; }));
  EXPECT_EQ(console->m_Remote->m_ScreenShot->GetWidth(), 360);
  EXPECT_EQ(Run("connect exit"), std::vector<Line>{Out("退出远程连接", QXConsole::kGreen)});
  EXPECT_EQ(Platform::Screen::Width(), 1080);
  EXPECT_EQ(Run("remote exit"), std::vector<Line>{Out("退出远程控制", QXConsole::kGreen)});
  EXPECT_EQ(console->m_Remote->Port(), 0);
}

TEST_F(QXConsoleTest, RestartLoadsASceneAndTheConsoleGoesWithItsScene) {
  Run("restart Other");
  Step();
  EXPECT_EQ(Platform::SceneManager::GetActiveScene()->GetName(), "Other");
  EXPECT_EQ(Platform::GameObject::FindObjectOfType<QXConsole>(), nullptr);
  EXPECT_TRUE(QXConsole::m_JsEnv.expired());  // a destroyed console clears the environment

  QXConsole::Init(env);
  Step();
  console = Platform::GameObject::FindObjectOfType<QXConsole>();
  panel = console->m_Panel.Get();
  Run("restart  ");  // a blank argument: the scene of build index 0
  Step();
  EXPECT_EQ(Platform::SceneManager::GetActiveScene()->GetName(), "Zero");
}

TEST_F(QXConsoleTest, ScriptsOpenAConsoleThroughTheBinding) {
  env->Eval("host.QX.Game.Tool.QXConsole.Init(null)");
  Step();
  int consoles = 0;
  for (QXConsole* c : Platform::GameObject::FindObjectsOfType<QXConsole>()) consoles += c != nullptr;
  EXPECT_EQ(consoles, 2);
  EXPECT_TRUE(QXConsole::m_JsEnv.expired());  // Init(null) replaced the environment
  Platform::Templates::Register(QXConsole::kTemplateName, [] { return static_cast<Platform::GameObject*>(nullptr); });
  EXPECT_THROW(env->Eval("host.QX.Game.Tool.QXConsole.Init(null)"), Platform::ScriptError);
}

}  // namespace
}  // namespace QX::Game::Tool
