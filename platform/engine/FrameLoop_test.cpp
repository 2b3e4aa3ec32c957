// Frame phase order, component steps and the frame loop's error handling.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Device.h"
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::SteppedEngine;

// Points at the running fixture's journal. It is null outside a FrameLoopTest, and Note then drops
// its text.
std::vector<std::string>* g_journal = nullptr;
void Note(std::string s) {
  if (g_journal) g_journal->push_back(std::move(s));
}

// Notes "tag.method" for each callback, so a test can compare the exact order of calls across
// components. The tag is read at the time of the call, so changing it after AddComponent renames
// later entries only.
class Recorder : public Behaviour {
 public:
  std::string tag = "r";
  // Off by default, so the journals of the other tests hold no routine entries.
  bool startRoutines = false;

 protected:
  void Awake() override { Note(tag + ".Awake"); }
  void OnEnable() override { Note(tag + ".OnEnable"); }
  void Start() override {
    Note(tag + ".Start");
    if (startRoutines) {
      StartCoroutine(NextFrame());
      StartCoroutine(EndOfFrame());
    }
  }
  void Update() override { Note(tag + ".Update"); }
  void LateUpdate() override { Note(tag + ".LateUpdate"); }
  void OnDisable() override { Note(tag + ".OnDisable"); }
  void OnDestroy() override { Note(tag + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(tag + ".Pause:" + (p ? "1" : "0")); }
  void OnApplicationFocus(bool f) override { Note(tag + ".Focus:" + (f ? "1" : "0")); }
  void OnApplicationQuit() override { Note(tag + ".Quit"); }

 private:
  // The part before the first co_await runs inside StartCoroutine, so "routine-first" lands
  // directly after "Start" and ahead of the first Update.
  Routine NextFrame() {
    Note(tag + ".routine-first");
    co_await WaitForNextFrame();
    Note(tag + ".routine-next-frame");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    Note(tag + ".routine-end-of-frame");
  }
};

// Owns the journal and publishes it through g_journal for the length of one test. Engines local to
// a test body are gone before TearDown, so their shutdown callbacks still find a live vector.
class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { g_journal = &journal; }
  void TearDown() override { g_journal = nullptr; }
  std::vector<std::string> journal;
};

TEST_F(FrameLoopTest, PhasesRunInTheirFixedOrder) {
  SteppedEngine se;
  Engine& e = *se.engine;
  // The hooks mark phase borders in the journal, which lets the test place component calls and
  // routine resumptions between them.
  for (FramePhase p : {FramePhase::Input, FramePhase::Tweens, FramePhase::UIRebuild, FramePhase::LoadsAndDestroys})
    e.AddPhaseHook(p, [p] { Note(std::string("hook.") + FramePhaseName(p)); });
  auto* r = GameObject::Create("A")->AddComponent<Recorder>();
  r->startRoutines = true;
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // at once, outside a frame
  journal.clear();

  se.Step();
  // Start and the first Update share a frame. The end-of-frame routine resumes after the UI
  // rebuild and before loads and destroys.
  EXPECT_EQ(journal, (std::vector<std::string>{"hook.Input", "r.Start", "r.routine-first", "r.Update", "hook.Tweens",
                                               "r.LateUpdate", "hook.UIRebuild", "r.routine-end-of-frame",
                                               "hook.LoadsAndDestroys"}));
  journal.clear();
  se.Step();
  // In the second frame there is no Start, and the routine waiting for the next frame resumes
  // after Update but before the tweens.
  EXPECT_EQ(journal, (std::vector<std::string>{"hook.Input", "r.Update", "r.routine-next-frame", "hook.Tweens",
                                               "r.LateUpdate", "hook.UIRebuild", "hook.LoadsAndDestroys"}));
}

TEST_F(FrameLoopTest, LifecycleTransitions) {
  SteppedEngine se;
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  se.Step();
  journal.clear();

  r->SetEnabled(false);  // disable: OnDisable, no more updates
  se.Step();
  r->SetEnabled(true);  // re-enable: OnEnable, no second Start
  se.Step();
  go->SetActive(false);
  go->SetActive(false);  // no repeat
  se.Step();
  go->SetActive(true);
  // Destroy only marks the object here. The next step still runs its Update and LateUpdate, and
  // OnDisable and OnDestroy follow within that same step.
  Object::Destroy(go);
  EXPECT_TRUE(go->IsDestroyRequested());
  se.Step();
  // The steps taken while disabled or inactive add nothing: the entries are one OnDisable, a full
  // enabled frame, one OnDisable for the two SetActive(false) calls, then the last frame with its
  // teardown.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate", "r.OnDisable",
                                      "r.OnEnable", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(FrameLoopTest, InactiveObjectsWakeWhenFirstActivated) {
  SteppedEngine se;
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent->GetTransform());
  // Nothing wakes under an inactive parent, so there is still time to set the tag and the enabled
  // flag before the first callback.
  auto* r = child->AddComponent<Recorder>();
  auto* disabled = child->AddComponent<Recorder>();
  disabled->tag = "d";
  disabled->SetEnabled(false);
  se.Step();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());

  parent->SetActive(true);  // Awake even for the disabled one, OnEnable only for the enabled one
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "d.Awake"}));
  EXPECT_FALSE(disabled->IsActiveAndEnabled());
  EXPECT_TRUE(r->IsActiveAndEnabled());
  journal.clear();
  Object::DestroyImmediate(parent);  // OnDestroy only for those that woke; both woke here
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy", "d.OnDestroy"}));
}

// Counts before it throws, so updates is the number of calls made, not of calls completed.
class Thrower : public Behaviour {
 public:
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom in update");
  }
  void Start() override { throw std::runtime_error("boom in start"); }
};

class Counter : public Behaviour {
 public:
  int updates = 0, lates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
};

TEST_F(FrameLoopTest, AnErrorInOneComponentDoesNotStopTheOthers) {
  // Declared before the engine and therefore destroyed after it, so the capture spans the engine's
  // whole life.
  LogCapture log;
  SteppedEngine se;
  auto* before = GameObject::Create("Before")->AddComponent<Counter>();
  auto* thrower = GameObject::Create("Bad")->AddComponent<Thrower>();
  auto* after = GameObject::Create("After")->AddComponent<Counter>();
  se.engine->AddPhaseHook(FramePhase::Tweens, [] { throw std::runtime_error("boom in hook"); });
  se.Steps(3);
  EXPECT_EQ(before->updates, 3);
  EXPECT_EQ(after->updates, 3);
  EXPECT_EQ(after->lates, 3);
  EXPECT_EQ(thrower->updates, 3);  // keeps being called, as the engine does
  // A Start that throws is not tried again: one entry over three frames, although Update still
  // runs in each of them.
  EXPECT_EQ(log.Count(LogLevel::Exception, "boom in start"), 1);
  EXPECT_EQ(log.Count(LogLevel::Exception, "boom in update"), 3);
  EXPECT_EQ(log.Count(LogLevel::Exception, "boom in hook"), 3);
  EXPECT_TRUE(log.Contains("at Thrower.Update (Bad)"));
  // The console's capture sees them through the message event.
  int events = 0;
  for (auto& ev : log.Events())
    if (ev.level == LogLevel::Exception) ++events;
  // One from Start, three from Update and three from the hook.
  EXPECT_EQ(events, 7);
}

class Idle : public Behaviour {};

// Idle overrides neither Update nor LateUpdate, so after one step just the Counter remains in both
// lists out of 51 behaviours.
TEST_F(FrameLoopTest, BehavioursWithoutPerFrameWorkLeaveTheLists) {
  SteppedEngine se;
  for (int i = 0; i < 50; ++i) GameObject::Create("idle")->AddComponent<Idle>();
  auto* busy = GameObject::Create("busy")->AddComponent<Counter>();
  se.Step();
  EXPECT_EQ(se.engine->GetWorld().UpdateListSize(), 1u);
  EXPECT_EQ(se.engine->GetWorld().LateUpdateListSize(), 1u);
  // Switches off Update alone: in the second frame updates stays at 1 while lates goes from 1 to
  // 2.
  busy->SetUpdateActive(false);
  se.Step();
  EXPECT_EQ(busy->updates, 1);
  EXPECT_EQ(busy->lates, 2);
  busy->SetUpdateActive(true);
  se.Step();
  EXPECT_EQ(busy->updates, 2);
}

// Changes the world from inside the update walk, by adding an object on its first Update and by
// destroying one at once when victim is set.
class Spawner : public Behaviour {
 public:
  void Update() override {
    if (!spawned) spawned = GameObject::Create("spawned")->AddComponent<Counter>();
    if (victim) Object::DestroyImmediate(victim);
  }
  Counter* spawned = nullptr;
  GameObject* victim = nullptr;
};

TEST_F(FrameLoopTest, ChangesDuringTheUpdatePhaseAreSafe) {
  SteppedEngine se;
  auto* spawner = GameObject::Create("S")->AddComponent<Spawner>();
  GameObject* victim = GameObject::Create("V");
  victim->AddComponent<Counter>();
  // The first frame does the spawning. The victim is set afterwards, so creation and destruction
  // are exercised in separate frames.
  se.Step();
  spawner->victim = victim;  // destroyed at once, later in the same walk
  se.Step();
  ASSERT_NE(spawner->spawned, nullptr);
  EXPECT_EQ(spawner->spawned->updates, 1);  // Start in frame 2, Update in frame 2
  EXPECT_EQ(GameObject::Find("V"), nullptr);
}

TEST_F(FrameLoopTest, PauseFocusAndQuitReachAwakeBehavioursOfActiveObjects) {
  auto se = std::make_unique<SteppedEngine>();
  GameObject::Create("A")->AddComponent<Recorder>()->tag = "a";
  GameObject* off = GameObject::Create("B");
  off->SetActive(false);
  // Added to an inactive object, so it does not wake, and no "b" entry appears below, not even for
  // quit or destroy.
  off->AddComponent<Recorder>()->tag = "b";
  // Drops the Awake and OnEnable entries of the first recorder, which were noted under the default
  // tag because AddComponent runs them before it returns.
  journal.clear();
  // Pause and focus are delivered during the call itself; no frame is stepped in this test.
  se->engine->SetApplicationPause(true);
  se->engine->SetApplicationFocus(false);
  se->engine.reset();  // shutdown: quit, then destroy steps
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause:1", "a.Focus:0", "a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(FrameLoopTest, TimeFollowsTheClockAndTheTimeScale) {
  SteppedEngine se;
  se.Step(0.5);
  EXPECT_EQ(Time::FrameCount(), 1);
  EXPECT_DOUBLE_EQ(Time::PreciseTime(), 0.5);
  Time::SetTimeScale(0.5f);
  se.Step(0.5);
  // The scale applies to the second step: 0.5 s * 0.5 = 0.25 s, so scaled time is 0.5 + 0.25 =
  // 0.75 while unscaled time reaches 1.0.
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.5f);
  EXPECT_DOUBLE_EQ(Time::PreciseTime(), 0.75);
  EXPECT_DOUBLE_EQ(Time::PreciseUnscaledTime(), 1.0);
  se.clock->Advance(0.125);  // real time reads the clock live
  EXPECT_DOUBLE_EQ(Time::PreciseRealtimeSinceStartup(), 1.125);
}

TEST_F(FrameLoopTest, RunStopsAtTheFrameLimitOrOnQuit) {
  SteppedEngine se;
  EXPECT_EQ(se.engine->Run({.frames = 5, .seconds = {}, .fps = 50}), 5);
  EXPECT_DOUBLE_EQ(se.engine->GetTime().UnscaledTime(), 0.08);  // 4 paced steps of 20 ms after the first frame
  // Ten frames at 0.1 s spacing span 0.9 s, which is within the limit; an eleventh would reach 1.0
  // s.
  EXPECT_EQ(se.engine->Run({.frames = {}, .seconds = 0.95, .fps = 10}), 10);
  se.engine->AddPhaseHook(FramePhase::Update, [] {
    if (Time::FrameCount() == 17) Application::Quit();
  });
  // The two runs above used 5 + 10 = 15 frames, so this one plays frames 16 and 17. The frame that
  // calls Quit is counted too.
  EXPECT_EQ(se.engine->Run({}), 2);
}

}  // namespace
}  // namespace Platform
