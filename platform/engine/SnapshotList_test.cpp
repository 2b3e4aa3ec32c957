// Events and frame hooks are walked through snapshots: changes during a walk show in the next one,
// and a steady walk allocates nothing.
#include "platform/engine/SnapshotList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/testing/AllocationCounter.h"
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Event.h"

using Platform::Testing::AllocationsOnThisThread;

namespace {

TEST(SnapshotList, ChangesDuringAWalkShowInTheNextWalk) {
  Platform::Event<int> event;
  std::string calls;
  int64_t second = 0;
  event.Add([&](int v) {
    calls += "a" + std::to_string(v);
    event.Remove(second);                                         // removed mid-walk: still called this time
    event.Add([&](int w) { calls += "c" + std::to_string(w); });  // added mid-walk: called next time
  });
  second = event.Add([&](int v) { calls += "b" + std::to_string(v); });
  event.Raise(1);
  EXPECT_EQ(calls, "a1b1");
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, "a2c2");
  EXPECT_EQ(event.Count(), 3u);  // the first handler added another during the second raise too
}

TEST(SnapshotList, RaisingEventsAndRunningFrameHooksAllocatesNothing) {
  Platform::Event<int> event;
  int sum = 0;
  for (int i = 0; i < 4; ++i) event.Add([&sum](int v) { sum += v; });
  Platform::Testing::SteppedEngine stepped;
  int ticks = 0;
  stepped.engine->AddPhaseHook(Platform::FramePhase::Tweens, [&ticks] { ++ticks; });
  stepped.engine->AddPhaseHook(Platform::FramePhase::UIRebuild, [&ticks] { ++ticks; });
  stepped.Step(1.0 / 60);  // first frame: lazily made state
  const uint64_t before = AllocationsOnThisThread();
  for (int i = 0; i < 100; ++i) event.Raise(1);
  EXPECT_EQ(AllocationsOnThisThread() - before, 0u) << "raising an event";
  const uint64_t beforeFrames = AllocationsOnThisThread();
  stepped.Steps(10, 1.0 / 60);
  EXPECT_EQ(AllocationsOnThisThread() - beforeFrames, 0u) << "running frame hooks";
  EXPECT_EQ(sum, 400);
  EXPECT_EQ(ticks, 22);
}

}  // namespace
