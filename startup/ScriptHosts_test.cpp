// The two script hosts in process: their guards and their teardown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/CAppClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "startup/JavascriptLoader.h"
#include "startup/JsEntry.h"
#include "startup/StartupUi.h"
#include "startup/testing/StartupTestSupport.h"
#include "ui/ResourceConfigManager.h"

namespace {

using startup_testing::StartupTest;
using startup_testing::WriteFile;

// Fixture whose "Main" scene holds the loading view and a JsEntry without AppStart, so each test
// decides itself whether and when SetStart is called.
class ScriptHostsTest : public StartupTest {
 protected:
  JsEntry* OpenMain() {
    StartEngine();
    m_engine->GetScenes().RegisterScene("Main", [this](Platform::Scene&) {
      Startup::BuildLoadingView(Startup::BuildRootCanvas());
      m_entry = Platform::GameObject::Create("Entry")->AddComponent<JsEntry>();
    });
    EXPECT_TRUE(m_engine->GetScenes().OpenFirstScene("Main"));
    // The scene's builder fills m_entry, so it must have run by the time OpenFirstScene returns.
    return m_entry;
  }
  JsEntry* m_entry = nullptr;
};

// Covers the teardown of a host that never started: an event raised afterwards must not reach the
// listener added before.
TEST_F(ScriptHostsTest, DestructionBeforeSetStartClearsTheRelayAndStopsTheNetworkFlag) {
  JsEntry* entry = OpenMain();
  Step();
  int calls = 0;
  ResourceConfigManager::instance()->onEventCallback.Add(
      [&](Platform::GameObject*, ResourceEventType, const std::string&) { ++calls; });
  // Raised by hand, so that finding it false below shows the teardown lowered it.
  GameApp::Engine::CAppClient::IsRunning = true;
  Platform::Object::Destroy(entry->GetGameObject());
  // Gives the Destroy above a frame to take effect before the checks.
  Step();
  EXPECT_FALSE(GameApp::Engine::CAppClient::IsRunning.load());
  ResourceConfigManager::instance()->MyEventCallback(nullptr, ResourceEventType::Open, "x");
  EXPECT_EQ(calls, 0);
}

TEST_F(ScriptHostsTest, IdleHostForwardsPauseFocusAndQuitButRunsNoFrameStep) {
  JsEntry* entry = OpenMain();
  std::vector<std::string> calls;
  entry->JsUpdate = [&] { calls.push_back("update"); };
  entry->JsApplicationPause = [&](bool paused) { calls.push_back(paused ? "pause" : "resume"); };
  entry->JsApplicationFocus = [&](bool focused) { calls.push_back(focused ? "focus" : "blur"); };
  entry->JsQuit = [&] { calls.push_back("quit"); };
  entry->JsDestroy = [&] { calls.push_back("destroy"); };
  Steps(3);  // before SetStart the per-frame step does nothing
  m_engine->SetApplicationPause(true);
  m_engine->SetApplicationPause(false);
  m_engine->SetApplicationFocus(false);
  m_engine->Shutdown();
  // The exact list also proves the absence of "update" after three frames, and that "quit" comes
  // before "destroy" at shutdown.
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "blur", "quit", "destroy"}));
}

TEST_F(ScriptHostsTest, ASecondSetStartIsIgnoredWithAWarning) {
  JsEntry* entry = OpenMain();
  Step();
  entry->SetStart();  // no resource version file: the routine ends at its step 3
  entry->SetStart();
  // Extra frames let a wrongly started second routine show itself through a second
  // "res_version.txt" line.
  Steps(3);
  // The host counts as started even though its routine failed on the missing version file.
  EXPECT_TRUE(entry->IsStart());
  EXPECT_EQ(LogWith("[JsEntry] SetStart called again; ignored").size(), 1u);
  EXPECT_EQ(LogWith("res_version.txt").size(), 1u);  // one routine, one failure
  EXPECT_TRUE(LogWith("[JsEntry] InitJavascriptLoader Start").empty());
}

TEST_F(ScriptHostsTest, DestroyingJsEntryEndsTheStartRoutine) {
  WriteFile(m_dataDir / "res/res_version.txt", "1.0.0.1");
  // The many files give the preload enough work to be still pending when the host is destroyed.
  for (int i = 0; i < 300; ++i) WriteFile(m_dataDir / ("res/javascript/m" + std::to_string(i) + ".js"), "x");
  JsEntry* entry = OpenMain();
  Step();
  entry->SetStart();
  // No frame is stepped after SetStart, so the routine must reach the preload within that call.
  ASSERT_EQ(LogWith("[JsEntry] InitJavascriptLoader Start").size(), 1u);
  // This shared pointer keeps the loader alive after its host is gone, so its readers can be
  // inspected at the end.
  std::shared_ptr<JavascriptUtils::JavascriptLoader> loader = entry->GetJavascriptLoader();
  ASSERT_NE(loader, nullptr);
  Platform::Object::DestroyImmediate(entry->GetGameObject());  // while the preload is pending
  Steps(50);
  // Fifty frames later neither the end of the preload nor the next stage has been logged: the
  // routine did not resume.
  EXPECT_TRUE(LogWith("[JsEntry] InitJavascriptLoader End").empty());
  EXPECT_TRUE(LogWith("[JsEntry] InitJsEnv").empty());
  EXPECT_EQ(GameApp::Engine::CAppClient::Inst, nullptr);
  for (const auto& reader : *loader->StreamReaders()) EXPECT_TRUE(reader->IsClosed());
}

}  // namespace
