// The start-up road in process, on the stepped clock: the wait before the game starts, the main host's
// UsingDelegate step, the wait for a debugger, and what the start-up scripts reach (the build
// configuration's one record, the data-folder writes).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/ReservedPort.h"
#include "platform/script/Binder.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"
#include "startup/AppConfig.h"
#include "startup/AppStart.h"
#include "startup/JsEntry.h"
#include "startup/LoadingView.h"
#include "startup/StartupScenes.h"
#include "startup/StartupStatus.h"
#include "startup/UpdateJavaScriptLoader.h"
#include "startup/UsingDelegate.h"
#include "startup/bindings.h"
#include "startup/testing/StartupTestSupport.h"

namespace {

using startup_testing::ReadFile;
using startup_testing::StartupTest;
using startup_testing::WriteFile;

// The generated class the UsingDelegate step looks for, bound under its full name by the tests that
// want it there.
struct AutoStaticCodeUsing {
  static std::vector<Platform::ScriptEnv*>& Calls() {
    static std::vector<Platform::ScriptEnv*> calls;
    return calls;
  }
};

void BindAutoUsing(Platform::Binder& b) {
  b.Class<AutoStaticCodeUsing>("StaticWrap.AutoStaticCodeUsing").StaticMethod("AutoUsing", [](Platform::ScriptEnv* env) {
    AutoStaticCodeUsing::Calls().push_back(env);
  });
}
// The same class without its operation.
void BindAutoUsingWithoutOperation(Platform::Binder& b) { b.Class<AutoStaticCodeUsing>("StaticWrap.AutoStaticCodeUsing"); }

class StartRoadTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    AutoStaticCodeUsing::Calls().clear();
    AppConfig::ResetForTests();
    WriteFile(m_packageDir / "res/addons/protobuf-app.js", "");
    WriteFile(m_packageDir / "res/addons/reflect-metadata.js", "");
    WriteFile(m_packageDir / "res/JavaScript/main-entry.mjs",
              "export function mainEntry(entry) { console.log('[test] mainEntry'); }");
    WriteFile(m_dataDir / "res/res_version.txt", "1.0.0.1");
  }
  void TearDown() override {
    m_engine.reset();
    Platform::ScriptBindings::Clear();
    AppConfig::ResetForTests();
    StartupTest::TearDown();
  }
  void UseBindings(std::vector<Platform::BindingFunction> extra = {}) {
    Platform::ScriptBindings::Clear();
    for (auto fn : {&Platform::RegisterPlatformBindings, &RegisterStartupBindings})
      Platform::ScriptBindings::Add(fn);
    for (auto fn : extra) Platform::ScriptBindings::Add(fn);
  }
  // Scene "Main" as gamehost builds it, opened directly (consent is another test's matter).
  void OpenMain(Startup::StartupOptions options = {}) {
    StartEngine();
    Startup::RegisterStartupScenes(m_engine->GetScenes(), options);
    ASSERT_TRUE(m_engine->GetScenes().OpenFirstScene("Main"));
  }
  JsEntry* Entry() { return Platform::GameObject::Find("Entry")->GetComponent<JsEntry>(); }
  AppStart* Start() { return Platform::GameObject::Find("Entry")->GetComponent<AppStart>(); }
  // Steps frames until `done`, within a generous deadline (the preload reads on worker threads).
  void StepUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Step();
      std::this_thread::yield();
    }
  }
};

TEST_F(StartRoadTest, TheGameStartsTwoTenthsOfAGameSecondAfterUpdateComplete) {
  UseBindings();
  WriteFile(m_packageDir / "assets/javascript/app-update.js", "exports.main = function () {};");
  OpenMain({.debugPort = 0, .waitDebug = false});
  Step();  // creation and first frame: the update script ran
  ASSERT_NE(Start()->UpdateJsEnv(), nullptr);
  Start()->UpdateComplete();
  Step(0.15);
  EXPECT_FALSE(Entry()->IsStart());
  EXPECT_TRUE(LogWith("正在进入游戏").empty());
  Step(0.1);  // 0.25 s of game time since UpdateComplete
  EXPECT_TRUE(Entry()->IsStart());
  EXPECT_EQ(LogWith("[JsEntry] InitJavascriptLoader Start").size(), 1u);
}

TEST_F(StartRoadTest, UsingDelegateCallsAutoUsingWithTheEnvironmentOrSkipsSilently) {
  struct Case {
    const char* name;
    std::vector<Platform::BindingFunction> bindings;
    size_t calls;
  } cases[] = {
      {"bound under its full name", {&BindAutoUsing}, 1},
      {"absent", {}, 0},
      {"without AutoUsing", {&BindAutoUsingWithoutOperation}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoStaticCodeUsing::Calls().clear();
    Startup::StartupStatus::Reset();
    m_log.clear();
    UseBindings(c.bindings);
    WriteFile(m_packageDir / "assets/javascript/app-update.js", "exports.main = (a) => a.UpdateComplete();");
    std::filesystem::remove_all(m_dataDir / "res/javascript");
    OpenMain({.debugPort = 0, .waitDebug = false});
    StepUntil([&] { return !LogWith("[JsEntry] RunJs End").empty() || Startup::StartupStatus::StopReason(); });
    EXPECT_FALSE(Startup::StartupStatus::StopReason()) << *Startup::StartupStatus::StopReason();
    EXPECT_EQ(LogWith("[test] mainEntry").size(), 1u) << ::testing::PrintToString(m_log);
    ASSERT_EQ(AutoStaticCodeUsing::Calls().size(), c.calls);
    if (c.calls) EXPECT_EQ(AutoStaticCodeUsing::Calls()[0], Entry()->jsEnv.get());
    for (const std::string& line : m_log) EXPECT_NE(line.rfind("info: ", 0), std::string::npos) << line;
    m_engine.reset();
  }
}

TEST_F(StartRoadTest, UsingDelegateLooksInEveryLoadedModuleAfterTheFullName) {
  UseBindings();
  const std::string modules = (m_root / "modules").string();
  WriteFile(modules + "/plain.js", "exports.nothing = 1;");
  WriteFile(modules + "/generated.js", R"(
exports.StaticWrap = { AutoStaticCodeUsing: { AutoUsing(env) { globalThis.usedWith = env; } } };)");
  WriteFile(modules + "/later.js", R"(
exports.StaticWrap = { AutoStaticCodeUsing: { AutoUsing(env) { globalThis.wrongOne = true; } } };)");
  OpenMain({.debugPort = 0, .waitDebug = false});
  Step();
  auto env = std::make_shared<Platform::ScriptEnv>(std::make_shared<UpdateJavaScriptLoader>(modules));
  EXPECT_FALSE(Startup::FindAutoUsing(*env));  // nothing loaded yet
  env->Eval("require('plain.js'); require('generated.js'); require('later.js');");
  std::function<void(JsEntry*)> autoUsing = Startup::FindAutoUsing(*env);
  ASSERT_TRUE(autoUsing);
  Entry()->jsEnv = env;
  autoUsing(Entry());
  EXPECT_EQ(env->EvalText("String(usedWith instanceof host.Platform.ScriptEnv)"), "true");
  EXPECT_EQ(env->EvalText("String(globalThis.wrongOne === undefined)"), "true");  // the first hit wins
  Entry()->jsEnv = nullptr;
  env->Dispose();
}

TEST_F(StartRoadTest, AWaitForADebuggerSaysWhereAndHowLong) {
  UseBindings();
  WriteFile(m_packageDir / "assets/javascript/app-update.js", "exports.main = (a) => a.UpdateComplete();");
  OpenMain({.debugPort = 0, .waitDebug = true, .waitDebugTime = 1});
  StepUntil([&] { return !LogWith("[JsEntry] waiting for a debugger").empty(); });
  std::vector<std::string> lines = LogWith("[JsEntry] waiting for a debugger on 127.0.0.1:");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(":" + std::to_string(Entry()->jsEnv->DebugPort()) + " for up to 1 s"), std::string::npos)
      << lines[0];
  // The host going away while it waits ends the wait without an error line.
  m_engine->Shutdown();
  m_engine.reset();
  for (const std::string& line : m_log) EXPECT_EQ(line.rfind("exception: ", 0), std::string::npos) << line;
}

// A debugger port that another program holds leaves nothing to wait for: the log says so and names
// the port asked for, instead of claiming a wait on port -1; a timed wait then goes on at once.
TEST_F(StartRoadTest, ABusyDebuggerPortIsNamedAndNotWaitedFor) {
  Platform::Testing::ReservedPort busy;  // bound for the whole test, so the debug server cannot have it
  const int port = busy.Port();
  UseBindings();
  WriteFile(m_packageDir / "assets/javascript/app-update.js", "exports.main = (a) => a.UpdateComplete();");
  OpenMain({.debugPort = port, .waitDebug = true, .waitDebugTime = 3600});
  StepUntil([&] { return !LogWith("[JsEntry] RunJs End").empty() || Startup::StartupStatus::StopReason(); });
  EXPECT_FALSE(Startup::StartupStatus::StopReason()) << *Startup::StartupStatus::StopReason();
  EXPECT_EQ(LogWith("[test] mainEntry").size(), 1u) << ::testing::PrintToString(m_log);
  EXPECT_TRUE(LogWith("[JsEntry] waiting for a debugger").empty()) << ::testing::PrintToString(m_log);
  EXPECT_EQ(LogWith("[JsEntry] cannot wait for a debugger: none listens on port " + std::to_string(port)).size(), 1u)
      << ::testing::PrintToString(m_log);
}

// The build configuration is one record for the process: what a script sets is what everyone reads.
TEST_F(StartRoadTest, ScriptsChangeTheOneBuildConfigurationRecord) {
  UseBindings();
  WriteFile(m_packageDir / "res/AppConfig.json", R"({"appName":"Demo"})");
  StartEngine();
  auto env = std::make_shared<Platform::ScriptEnv>(std::make_shared<UpdateJavaScriptLoader>(m_root.string()));
  EXPECT_EQ(env->EvalText(R"(
    const C = host.AppConfig;
    C.AppConfigData.appName = "Changed";
    C.AppConfigData.isRelease = true;
    [C.AppConfigData === C.AppConfigData, C.AppConfigData.appName, C.AppName, C.IsRelease].join(","))"),
            "true,Changed,Changed,true");
  EXPECT_EQ(AppConfig::AppName(), "Changed");
  env->Dispose();
}

TEST_F(StartRoadTest, ScriptsWriteTextFilesOnlyInsideTheDataFolder) {
  UseBindings();
  StartEngine();
  auto env = std::make_shared<Platform::ScriptEnv>(std::make_shared<UpdateJavaScriptLoader>(m_root.string()));
  env->Eval("globalThis.data = host.Platform.Application.persistentDataPath;");
  env->Eval(R"(host.Platform.File.WriteAllText(data + "/res/res_version.txt", "2.0.0.7");)");
  EXPECT_EQ(ReadFile(m_dataDir / "res/res_version.txt"), "2.0.0.7");
  EXPECT_FALSE(std::filesystem::exists(m_dataDir / "res/res_version.txt.tmp"));
  for (const char* path : {"/../outside.txt", "/res/../../outside.txt", "", "/nofolder/x.txt"}) {
    EXPECT_EQ(env->EvalText(std::string("try { host.Platform.File.WriteAllText(data + '") + path +
                            "', 'x'); 'written' } catch (e) { 'refused' }"),
              "refused")
        << path;
  }
  EXPECT_FALSE(std::filesystem::exists(m_root / "outside.txt"));
  env->Dispose();
}

}  // namespace
