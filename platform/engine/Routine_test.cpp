// Routine timing to the exact frame on a stepped clock, and routine lifetime.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::SteppedEngine;

// These tests start routines on a small component and use marks of the form text@frame to check in
// which frame a piece of a routine ran. A test creates the stepped engine first, adds the
// component, starts a routine and then advances the clock with Step, so between steps only the
// test's own calls have an effect. Starting a routine runs its first segment at once, which is why
// marks made on a new engine before any wait carry frame 0. A table covers the timing of the
// waits; the tests after it cover order within a frame, stopping, object lifetime, awaiting
// routines and tasks, and errors.
class Host : public Behaviour {
 public:
  using Behaviour::StartCoroutine;
  std::vector<std::string> marks;
  // The frame number is read when the mark is made: a routine that resumes in frame 2 and marks
  // "end" adds "end@2".
  void Mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(Time::FrameCount())); }
  // Late steps leave a mark only on request, so the other tests can compare the whole list without
  // these entries.
  void LateUpdate() override {
    if (markLate) Mark("late");
  }
  bool markLate = false;
};

// One row of the table. The body must lead to exactly two marks, "begin" before the wait and "end"
// after it, since the test compares both texts.
struct TimingCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // or underscores.
  const char* name;
  double timeScale;
  // Called once per test to make a fresh routine. The lambdas in the table capture nothing, so the
  // coroutine does not depend on this function object staying alive.
  std::function<Routine(Host*)> body;
  int64_t expectedFrame;  // frame in which the wait ends, frames stepped by 0.25 s from t = 0
};

class RoutineTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(RoutineTimingTest, ResumesInTheExpectedFrame) {
  const TimingCase& c = GetParam();
  SteppedEngine se;
  // Set before the routine starts, so the whole wait runs at one scale.
  Time::SetTimeScale(static_cast<float>(c.timeScale));
  auto* host = GameObject::Create("H")->AddComponent<Host>();
  host->StartCoroutine(c.body(host));
  ASSERT_EQ(host->marks, (std::vector<std::string>{"begin@0"}));  // the first segment ran at once
  // Twelve steps are an upper limit well above the largest expected frame, 4; a wait that never
  // ends fails the size check below instead of looping forever.
  for (int i = 0; i < 12 && host->marks.size() < 2; ++i) se.Step(0.25);
  ASSERT_EQ(host->marks.size(), 2u);
  EXPECT_EQ(host->marks[1], "end@" + std::to_string(c.expectedFrame));
}

// A routine without any wait: it has ended by the time its first segment returns. The nested case
// uses it as the child.
Routine Begin(Host* h) {
  h->Mark("begin");
  co_return;
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineTimingTest,
                         ::testing::Values(TimingCase{"NextFrame", 1,
                                                      [](Host* h) -> Routine {
                                                        h->Mark("begin");
                                                        co_await WaitForNextFrame();
                                                        h->Mark("end");
                                                      },
                                                      1},
                                           TimingCase{"TwoFrames", 1,
                                                      [](Host* h) -> Routine {
                                                        h->Mark("begin");
                                                        co_await WaitForNextFrame();
                                                        // This wait starts when the first one ends, in frame
                                                        // 1, so it ends in frame 2.
                                                        co_await WaitForNextFrame();
                                                        h->Mark("end");
                                                      },
                                                      2},
                                           TimingCase{"ZeroSecondsStillWaitsAFrame", 1,
                                                      [](Host* h) -> Routine {
                                                        h->Mark("begin");
                                                        // The deadline is already reached at t = 0, yet the
                                                        // routine must not go on within the frame that
                                                        // started the wait.
                                                        co_await WaitForSeconds(0);
                                                        h->Mark("end");
                                                      },
                                                      1},
                                           TimingCase{"HalfSecond", 1,
                                                      [](Host* h) -> Routine {
                                                        h->Mark("begin");
                                                        // Time is 0.25 in frame 1 and 0.5 in frame 2;
                                                        // reaching the deadline exactly is enough. Quarter
                                                        // steps are exact in binary floating point, so the
                                                        // comparison does not depend on rounding.
                                                        co_await WaitForSeconds(0.5);
                                                        h->Mark("end");
                                                      },
                                                      2},
                                           TimingCase{"JustPastAFrame", 1,
                                                      [](Host* h) -> Routine {
                                                        h->Mark("begin");
                                                        // In frame 2 the time is 0.5, still 0.0001 short, so
                                                        // the wait ends in frame 3 at 0.75: late rather than
                                                        // early.
                                                        co_await WaitForSeconds(0.5001);
                                                        h->Mark("end");
                                                      },
                                                      3},
                                           TimingCase{"GameSecondsFollowTheTimeScale", 0.5,
                                                      [](Host* h) -> Routine {
                                                        h->Mark("begin");
                                                        // At scale 0.5 a step of 0.25 real seconds adds
                                                        // 0.125 game seconds, so 0.5 is reached after four
                                                        // steps.
                                                        co_await WaitForSeconds(0.5);
                                                        h->Mark("end");
                                                      },
                                                      4},
                                           TimingCase{"RealSecondsIgnoreTheTimeScale", 0.5,
                                                      [](Host* h) -> Routine {
                                                        h->Mark("begin");
                                                        // The same scale and length as the case before, but
                                                        // measured in real time: two steps of 0.25.
                                                        co_await WaitForSecondsRealtime(0.5);
                                                        h->Mark("end");
                                                      },
                                                      2},
                                           TimingCase{"FrozenTimeStillCountsRealSeconds", 0,
                                                      [](Host* h) -> Routine {
                                                        h->Mark("begin");
                                                        // At scale 0 game time stands still, while four
                                                        // steps of 0.25 still add up to one real second.
                                                        co_await WaitForSecondsRealtime(1.0);
                                                        h->Mark("end");
                                                      },
                                                      4},
                                           TimingCase{"EndOfFrameOfTheFirstFrame", 1,
                                                      [](Host* h) -> Routine {
                                                        h->Mark("begin");
                                                        // The routine starts outside a frame, so the first
                                                        // end-of-frame phase it can meet is that of frame 1.
                                                        co_await WaitForEndOfFrame();
                                                        h->Mark("end");
                                                      },
                                                      1},
                                           TimingCase{"NestedRoutineThenWait", 1,
                                                      [](Host* h) -> Routine {
                                                        co_await Begin(
                                                            h);  // a child that ends at once does not suspend
                                                        // Still frame 0 here, so the deadline is 0.25 and
                                                        // falls in frame 1. Had the child cost a frame, the
                                                        // end would come in frame 2.
                                                        co_await WaitForSeconds(0.25);
                                                        h->Mark("end");
                                                      },
                                                      1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoutineTest, EndOfFrameWaitResumesAfterTheLateSteps) {
  SteppedEngine se;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  h->markLate = true;
  se.Step();
  // Drops the late mark of frame 1, so the list below holds frame 2 alone.
  h->marks.clear();
  // The host is passed as a parameter, not captured. Parameters are copied into the coroutine
  // frame, while captures live in the closure object, which is gone before the routine resumes.
  h->StartCoroutine([](Host* host) -> Routine {
    co_await WaitForNextFrame();
    host->Mark("routine");
    co_await WaitForEndOfFrame();
    host->Mark("end-of-frame");
  }(h));
  se.Step();
  EXPECT_EQ(h->marks, (std::vector<std::string>{"routine@2", "late@2", "end-of-frame@2"}));
}

// Never ends by itself, so a missing mark shows when it was stopped. It marks before it waits: the
// first mark carries the frame of the start.
Routine Forever(Host* h, std::string tag) {
  while (true) {
    h->Mark(tag);
    co_await WaitForNextFrame();
  }
}

TEST(RoutineTest, StoppedByHandleByNameAndByAll) {
  SteppedEngine se;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  RoutineHandle a = h->StartCoroutine(Forever(h, "a"));
  h->StartCoroutine("named", Forever(h, "b"));
  h->StartCoroutine("named", Forever(h, "c"));
  // Stores a function that makes the routine, so that it can be started by name alone. This lambda
  // is no coroutine itself, so its capture is only needed while it is called.
  h->RegisterRoutine("registered", [h] { return Forever(h, "d"); });
  RoutineHandle d = h->StartCoroutine(std::string("registered"));
  EXPECT_EQ(d.Name(), "registered");
  se.Step();
  h->StopCoroutine(a);
  EXPECT_FALSE(a.IsRunning());
  se.Step();
  // Ends both routines started under this name, b and c; d goes on and marks frame 3 alone.
  h->StopCoroutine("named");
  se.Step();
  h->StopAllCoroutines();
  EXPECT_FALSE(d.IsRunning());
  se.Step();
  // Within a frame the marks follow the order in which the routines were started. Nothing carries
  // frame 4, the step after all were stopped.
  EXPECT_EQ(h->marks, (std::vector<std::string>{"a@0", "b@0", "c@0", "d@0", "a@1", "b@1", "c@1", "d@1", "b@2", "c@2",
                                                "d@2", "d@3"}));
}

TEST(RoutineTest, DeactivationAndDestructionEndRoutinesButDisablingDoesNot) {
  LogCapture log;
  SteppedEngine se;
  GameObject* go = GameObject::Create("H");
  auto* h = go->AddComponent<Host>();
  RoutineHandle r = h->StartCoroutine(Forever(h, "x"));
  h->SetEnabled(false);
  se.Step();
  EXPECT_TRUE(r.IsRunning());
  // Unlike disabling the component, this ends the routine at once, without a step.
  go->SetActive(false);
  EXPECT_FALSE(r.IsRunning());
  // Starting on an inactive object fails with an error in the log.
  EXPECT_FALSE(h->StartCoroutine(Forever(h, "y")).IsRunning());
  EXPECT_EQ(log.Count(LogLevel::Error, "is inactive"), 1);
  go->SetActive(true);
  RoutineHandle s = h->StartCoroutine(Forever(h, "z"));
  Object::Destroy(go);
  EXPECT_TRUE(s.IsRunning());  // the object lives until the end of the frame
  se.Step();
  EXPECT_FALSE(s.IsRunning());
  // The scheduler must not keep an entry for a routine whose owner is gone.
  EXPECT_EQ(se.engine->GetRoutines().WaitingCount(), 0u);
}

TEST(RoutineTest, AwaitingAnotherRoutineEndsWhenItEndsOrIsStopped) {
  SteppedEngine se;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  RoutineHandle worker = h->StartCoroutine(Forever(h, "w"));
  h->StartCoroutine([](Host* host, RoutineHandle w) -> Routine {
    // Waits for a routine that would run forever, so only the stop further down can let this one
    // go on.
    co_await w;
    host->Mark("after-worker");
    co_await [](Host* hh) -> Routine {  // a child routine that takes two frames
      co_await WaitForNextFrame();
      co_await WaitForNextFrame();
      hh->Mark("child-done");
    }(host);
    host->Mark("after-child");
  }(h, worker));
  se.Step();
  // Stopping counts as ending: the waiting routine resumes inside this call, still in frame 1,
  // before the next step.
  h->StopCoroutine(worker);
  EXPECT_EQ(h->marks.back(), "after-worker@1");
  se.Steps(2);
  // The child starts in frame 1 and takes two frames, and its parent goes on in the same frame in
  // which it ends, 3.
  EXPECT_EQ(h->marks, (std::vector<std::string>{"w@0", "w@1", "after-worker@1", "child-done@3", "after-child@3"}));
}

TEST(RoutineTest, AnErrorEndsTheRoutineAndIsLogged) {
  LogCapture log;
  SteppedEngine se;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  RoutineHandle r = h->StartCoroutine("faulty", [](Host* host) -> Routine {
    host->Mark("before");
    co_await WaitForNextFrame();
    throw std::runtime_error("routine failed");
  }(h));
  // The error is thrown in frame 1; the second step shows that the ended routine is not resumed
  // and logged again.
  se.Steps(2);
  EXPECT_FALSE(r.IsRunning());
  EXPECT_EQ(log.Count(LogLevel::Exception, "routine failed"), 1);
  // The log entry names the component type, the routine and the object, which is what leads back
  // to the source of an error.
  EXPECT_TRUE(log.Contains("Host routine 'faulty' (H)"));
}

TEST(RoutineTest, AwaitsATaskAndGetsItsValue) {
  SteppedEngine se;
  auto* h = GameObject::Create("H")->AddComponent<Host>();
  TaskCompletionSource<int> source;
  h->StartCoroutine([](Host* host, Task<int> t) -> Routine {
    int v = co_await t;
    host->Mark("got " + std::to_string(v));
    try {
      // This task has already failed, so awaiting it throws inside the routine, where an ordinary
      // catch can take it. No frame passes, hence both marks in frame 2.
      co_await Task<int>::FromException(std::make_exception_ptr(std::runtime_error("no value")));
    } catch (const std::exception& e) {
      host->Mark(e.what());
    }
  }(h, source.GetTask()));
  se.Step();
  source.SetResult(42);  // outside a frame: the continuation runs in the next routines phase
  EXPECT_TRUE(h->marks.empty());
  se.Step();
  EXPECT_EQ(h->marks, (std::vector<std::string>{"got 42@2", "no value@2"}));
}

}  // namespace
}  // namespace Platform
