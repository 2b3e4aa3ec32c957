/*
 * Walks through the consent scene as a user would, with a plain marker scene in the place of
 * "Main". Open starts the engine, optionally stores a consent text, and opens "Logo"; the next
 * frame lets LogoStart decide what to show. Tests then click buttons by object path and check the
 * active scene, the visible panels, the stored preference and the opened pages.
 */
#include <gtest/gtest.h>

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneManager.h"
#include "platform/uikit/EventSystem.h"
#include "startup/LogoStart.h"
#include "startup/StartupUi.h"
#include "startup/testing/StartupTestSupport.h"

namespace {

using startup_testing::StartupTest;

class LogoStartTest : public StartupTest {
 protected:
  // The consent is written after the engine starts and before the scene opens, because LogoStart
  // reads it in Start. An empty argument writes nothing and leaves the store as it is.
  void Open(const std::string& storedConsent = {}) {
    StartEngine();
    if (!storedConsent.empty()) Platform::PlayerPrefs::SetString("AcceptAllProtocal1", storedConsent);
    auto& scenes = m_engine->GetScenes();
    scenes.RegisterScene("Logo", [this](Platform::Scene&) { m_logo = Startup::BuildLogoScene(); });
    scenes.RegisterScene("Main", [](Platform::Scene&) { Platform::GameObject::Create("MainMarker"); });
    ASSERT_TRUE(scenes.OpenFirstScene("Logo"));
  }
  std::string ActiveScene() { return Platform::SceneManager::GetActiveScene()->GetName(); }
  void ClickObject(const std::string& path) {
    Platform::GameObject* go = Platform::GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    float x = 0, y = 0;
    // The centre is looked up for each click, so the object must have a place on the screen at
    // that moment.
    ASSERT_TRUE(Startup::ScreenCentre(go, x, y));
    Platform::EventSystem::Current()->InjectClick({x, y});
    Step();
  }
  bool Active(const char* name) {
    // Searches the children of the panels' common parent, which lets a test ask about hidden
    // panels too. A misspelt name is reported as a failure and not just as inactive.
    Platform::GameObject* go = m_logo->protocalPanel.Get()->GetTransform()->GetParent()->GetGameObject();
    for (int i = 0; i < go->ChildCount(); ++i)
      if (go->ChildAt(i)->GetName() == name) return go->ChildAt(i)->ActiveSelf();
    ADD_FAILURE() << name;
    return false;
  }

  LogoStart* m_logo = nullptr;
};

TEST_F(LogoStartTest, StoredConsentLoadsMainOnTheFirstFrame) {
  Open("true");
  Step();
  EXPECT_EQ(ActiveScene(), "Main");
}

TEST_F(LogoStartTest, AnyOtherStoredTextShowsTheAgreement) {
  // The empty entry comes first: Open stores nothing for it, so that round runs without any saved
  // consent.
  for (const char* stored : {"", "True", "false", "true "}) {
    Open(stored);
    Steps(2);
    EXPECT_EQ(ActiveScene(), "Logo") << stored;
    EXPECT_TRUE(Active("ProtocalPanel")) << stored;
  }
}

TEST_F(LogoStartTest, AcceptStoresTheConsentAndASecondStartSkipsThePanel) {
  Open();
  Step();
  ClickObject("ProtocalPanel/BtnAccept");
  Step();
  EXPECT_EQ(ActiveScene(), "Main");
  EXPECT_EQ(Platform::PlayerPrefs::GetString("AcceptAllProtocal1"), "true");
  m_engine.reset();  // the store is on disk now
  // Called without a text, so a consent found now can only be the one saved by the click in the
  // first run.
  Open();
  Step();
  EXPECT_EQ(ActiveScene(), "Main");
}

TEST_F(LogoStartTest, DeclineRoadMovesThePanelsAndConfirmQuits) {
  Open();
  Step();
  ClickObject("ProtocalPanel/BtnCancel");
  EXPECT_FALSE(Active("ProtocalPanel"));
  EXPECT_TRUE(Active("CancelPanel"));
  ClickObject("CancelPanel/BtnThink");
  EXPECT_TRUE(Active("ProtocalPanel"));
  EXPECT_FALSE(Active("CancelPanel"));
  ClickObject("ProtocalPanel/BtnCancel");
  ClickObject("CancelPanel/BtnQuit");
  EXPECT_FALSE(Active("CancelPanel"));
  EXPECT_TRUE(Active("ContinueCancelPanel"));
  ClickObject("ContinueCancelPanel/BtnCancelQuit");
  EXPECT_TRUE(Active("CancelPanel"));
  EXPECT_FALSE(Active("ContinueCancelPanel"));
  // Having reached the final question and stepped back must not count as quitting; only the
  // confirm button does.
  EXPECT_FALSE(Platform::Application::IsQuitRequested());
  ClickObject("CancelPanel/BtnQuit");
  ClickObject("ContinueCancelPanel/BtnConfirmQuit");
  EXPECT_TRUE(Platform::Application::IsQuitRequested());
  EXPECT_EQ(ActiveScene(), "Logo");
  // Declining leaves no trace in the store, so the next start asks again.
  EXPECT_FALSE(Platform::PlayerPrefs::HasKey("AcceptAllProtocal1"));
}

TEST_F(LogoStartTest, LinkIdsOneToFourOpenTheirPages) {
  Open();
  Step();
  // Raised first, so its page must lead the list of opened addresses below.
  m_logo->richText.Get()->onClick.Raise("3");  // through the subscription made on the first frame
  // Of these seven ids only the first three open a page. "12" shows that the whole id is compared
  // and not just its first character.
  for (const char* id : {"1", "2", "4", "5", "0", "", "12"}) m_logo->OnLinkClick(id);
  const std::string base = "https://" + std::string("agreement.velmora.example");
  EXPECT_EQ(m_engine->GetDevice().OpenedUrls(),
            (std::vector<std::string>{base + "/pvnta/privacyStatement.html?type=0", base + "/pvnta/regService.html",
                                      base + "/pvnta/privacySDK.html", base + "/pvnta/privacyStatement.html?type=1"}));
}

}  // namespace
