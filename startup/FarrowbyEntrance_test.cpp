#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "startup/FarrowbyEntrance.h"
#include "startup/testing/StartupTestSupport.h"

namespace {

using QXBase::Farrowby::FarrowbyEntrance;
using startup_testing::StartupTest;

class FarrowbyEntranceTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    StartEngine();
    auto& scenes = m_engine->GetScenes();
    scenes.RegisterScene("Home", [](Platform::Scene&) { Platform::GameObject::Create("HomeObject"); });
    scenes.RegisterScene("SceneLoading", [this](Platform::Scene&) {
      Platform::GameObject::Create("LoadingObject");
      ++m_builds;
    });
    ASSERT_TRUE(scenes.OpenFirstScene("Home"));
    m_loader = FarrowbyEntrance::GetInstance();
    m_loader->OnSceneAppearCallBack = [this] { ++m_appeared; };
  }
  void TearDown() override {
    FarrowbyEntrance::instance = nullptr;
    StartupTest::TearDown();
  }
  std::vector<Platform::Scene*> LoadingScenes() {
    std::vector<Platform::Scene*> out;
    for (Platform::Scene* s : m_engine->GetScenes().GetLoadedScenes())
      if (s->GetName() == "SceneLoading") out.push_back(s);
    return out;
  }

  FarrowbyEntrance* m_loader = nullptr;
  int m_appeared = 0;
  int m_builds = 0;
};

TEST_F(FarrowbyEntranceTest, GetInstanceMakesOneKeptPreloader) {
  EXPECT_EQ(m_loader->GetGameObject()->GetName(), "FarrowbyLoader");
  EXPECT_EQ(m_loader->sceneName, "SceneLoading");
  EXPECT_EQ(FarrowbyEntrance::GetInstance(), m_loader);
  m_engine->GetScenes().LoadScene("Home");
  Step();
  EXPECT_EQ(FarrowbyEntrance::GetInstance(), m_loader);  // survived the single load
  Platform::Object::Destroy(m_loader->GetGameObject());
  Step();
  FarrowbyEntrance* fresh = FarrowbyEntrance::GetInstance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->sceneName, "SceneLoading");
}

TEST_F(FarrowbyEntranceTest, HeldLoadAppearsOnlyAfterSetReady) {
  m_loader->StartLoad();
  ASSERT_NE(m_loader->operation, nullptr);
  Steps(5);
  EXPECT_EQ(m_appeared, 0);
  EXPECT_TRUE(LoadingScenes().empty());
  m_loader->SetReady();
  m_loader->Cancel();  // held again
  Steps(3);
  EXPECT_EQ(m_appeared, 0);
  m_loader->SetReady();
  Steps(3);
  EXPECT_EQ(m_appeared, 1);
  EXPECT_EQ(m_loader->operation, nullptr);
  EXPECT_EQ(LoadingScenes().size(), 1u);
  // Another StartLoad adds a further copy.
  m_loader->StartLoad();
  m_loader->SetReady();
  Steps(3);
  EXPECT_EQ(m_appeared, 2);
  EXPECT_EQ(LoadingScenes().size(), 2u);
}

TEST_F(FarrowbyEntranceTest, ClearDuringAHeldLoadUnloadsItsOwnScene) {
  m_loader->StartLoad();
  m_loader->SetReady();
  Steps(3);
  ASSERT_EQ(LoadingScenes().size(), 1u);
  Platform::Scene* first = LoadingScenes().front();

  m_loader->StartLoad();
  Steps(2);
  m_loader->Clear();
  Steps(4);
  EXPECT_EQ(m_appeared, 1);  // not called for the cleared load
  EXPECT_EQ(m_builds, 2);    // it was activated, then unloaded
  ASSERT_EQ(LoadingScenes().size(), 1u);
  EXPECT_EQ(LoadingScenes().front(), first);  // the earlier copy of the same name stays
  EXPECT_EQ(m_loader->operation, nullptr);

  m_loader->StartLoad();  // loads again, isClear cleared
  m_loader->SetReady();
  Steps(3);
  EXPECT_EQ(m_appeared, 2);
}

TEST_F(FarrowbyEntranceTest, StartLoadUndoesAClearAndIdleOperationsDoNothing) {
  m_loader->SetReady();
  m_loader->Cancel();
  m_loader->Clear();  // idle: only sets isClear
  EXPECT_TRUE(m_loader->isClear);
  EXPECT_EQ(m_loader->operation, nullptr);
  m_loader->StartLoad();
  EXPECT_FALSE(m_loader->isClear);
  m_loader->Clear();
  m_loader->StartLoad();  // pending: starts nothing, but the scene will appear
  Steps(3);
  EXPECT_EQ(m_appeared, 1);
  EXPECT_EQ(LoadingScenes().size(), 1u);
}

TEST_F(FarrowbyEntranceTest, UnknownSceneLogsAnErrorAndLeavesNoPendingLoad) {
  m_loader->sceneName = "NoSuchScene";
  m_loader->StartLoad();
  EXPECT_EQ(m_loader->operation, nullptr);
  EXPECT_FALSE(LogWith("NoSuchScene").empty());
}

TEST_F(FarrowbyEntranceTest, SetResultCallsTheResultCallback) {
  m_loader->SetResult(1);  // unset: nothing
  std::vector<int> results;
  m_loader->OnResultCallBack = [&](int32_t r) { results.push_back(r); };
  m_loader->SetResult(-3);
  m_loader->SetResult(7);
  EXPECT_EQ(results, (std::vector<int>{-3, 7}));
}

}  // namespace
