// Scene loads: single and additive, held activation, unload, kept objects, events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::SteppedEngine;

// Checks how scenes open and close on a stepped engine, with three small scenes that contain one
// root object each. Tests open a first scene directly, queue loads or unloads through the facade
// and then step, since queued operations take effect at the end of a frame. The fixture records
// SceneLoaded events in loaded, and OpenScenes gives the names of the open scenes in load order,
// so both can be compared as plain lists.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build indices follow this order: Logo 0, Main 1, SceneLoading 2. Capturing the pointer
    // is enough, as string literals live as long as the program.
    for (const char* name : {"Logo", "Main", "SceneLoading"})
      SceneManager::RegisterScene(name, [name](Scene&) { GameObject::Create(std::string(name) + "Root"); });
    // Additive loads are recorded with a trailing plus, so "SceneLoading+" also proves the mode
    // passed to handlers.
    SceneManager::SceneLoaded().Add([this](Scene* s, LoadSceneMode mode) {
      loaded.push_back(s->GetName() + (mode == LoadSceneMode::Additive ? "+" : ""));
    });
  }
  std::vector<std::string> OpenScenes() {
    std::vector<std::string> names;
    for (Scene* s : se.engine->GetScenes().GetLoadedScenes()) names.push_back(s->GetName());
    return names;
  }
  SteppedEngine se;
  std::vector<std::string> loaded;
};

TEST_F(SceneTest, SingleLoadsTakeEffectAtTheEndOfTheFrameAndReplaceTheOpenScenes) {
  // Replaces the unnamed start-up scene, which is why Logo is alone in the list.
  ASSERT_TRUE(se.engine->GetScenes().OpenFirstScene("Logo"));
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Logo"}));
  GameObject* kept = GameObject::Create("FarrowbyLoader");
  // Moves the object to the kept scene, which a single load leaves alone.
  Object::DontDestroyOnLoad(kept);
  // A handle turns false once its object is destroyed, so it can be tested after the load, when a
  // plain pointer would dangle.
  Handle<GameObject> logoRoot(GameObject::Find("LogoRoot"));
  ASSERT_TRUE(logoRoot);

  auto op = SceneManager::LoadSceneAsync("Main");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(op->GetProgress(), 0.0f);
  EXPECT_TRUE(logoRoot);  // nothing happens before the end of the frame
  se.Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->GetProgress(), 1.0f);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Main"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Main");
  EXPECT_EQ(SceneManager::GetActiveScene()->GetBuildIndex(), 1);
  EXPECT_FALSE(logoRoot);
  EXPECT_EQ(GameObject::Find("FarrowbyLoader"), kept);  // kept across the load
  EXPECT_EQ(kept->GetScene(), se.engine->GetScenes().GetKeptScene());
  EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
  // The directly opened first scene raises SceneLoaded as well.
  EXPECT_EQ(loaded, (std::vector<std::string>{"Logo", "Main"}));
}

TEST_F(SceneTest, AdditiveLoadWithHeldActivation) {
  se.engine->GetScenes().OpenFirstScene("Main");
  auto op = SceneManager::LoadSceneAsync("SceneLoading", LoadSceneMode::Additive);
  // Must come before the next step, at whose end the load would otherwise be activated.
  op->SetAllowSceneActivation(false);
  int completed = 0;
  op->Completed().Add([&](AsyncOperation&) { ++completed; });
  se.Steps(3);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FLOAT_EQ(op->GetProgress(), 0.9f);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Main"}));
  op->SetAllowSceneActivation(true);
  se.Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(completed, 1);
  ASSERT_NE(op->GetScene(), nullptr);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Main", "SceneLoading"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Main");  // additive loads leave the active scene
  EXPECT_EQ(loaded.back(), "SceneLoading+");

  // A further additive copy, then unloading unloads the first of that name.
  SceneManager::LoadSceneAsync("SceneLoading", LoadSceneMode::Additive);
  se.Step();
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Main", "SceneLoading", "SceneLoading"}));
  // The operation's scene is the earlier of the two copies, the one expected to close.
  Handle<Scene> first(op->GetScene());
  auto unload = SceneManager::UnloadSceneAsync("SceneLoading");
  ASSERT_TRUE(unload);
  se.Step();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(first);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Main", "SceneLoading"}));
}

TEST_F(SceneTest, UnknownScenesAndTheLastSceneAreRefused) {
  LogCapture log;
  se.engine->GetScenes().OpenFirstScene("Main");
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_FALSE(SceneManager::LoadScene(99));
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Main"), nullptr);
  // Logo is registered but not open, so this fails for another reason than the line before. Each
  // of the four refused calls logs one error.
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Logo"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  // Shows that the refused requests left nothing in the queue.
  se.Step();
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Main"}));
}

class LoadsNextScene : public Behaviour {
 public:
  void Start() override { SceneManager::LoadScene("Main"); }
  void OnDestroy() override { ++destroyed; }
  // Static, because the count has to be read after the component is gone; the test resets it
  // before use.
  static inline int destroyed = 0;
};

TEST_F(SceneTest, AComponentLoadingASceneIsDestroyedWithItsScene) {
  SceneManager::RegisterScene("Chain", [](Scene&) { GameObject::Create("Chain")->AddComponent<LoadsNextScene>(); });
  LoadsNextScene::destroyed = 0;
  se.engine->GetScenes().OpenFirstScene("Chain");
  se.Step();  // Start asks for "Main"; it opens at the end of this frame
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Main"}));
  // The queued load outlives the component that asked for it. The count is 1 although a single
  // load goes over a closing scene's objects twice.
  EXPECT_EQ(LoadsNextScene::destroyed, 1);
}

}  // namespace
}  // namespace Platform
