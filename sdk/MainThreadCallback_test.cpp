/*
 * Checks on which thread a callback runs and is destroyed, using a second thread and an engine
 * stepped by hand. The second thread is joined before the step, so the order of its posts is
 * settled by the time the queue is drained.
 */
#include "sdk/MainThreadCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/engine/testing/EngineTestSupport.h"

namespace {

using QXGame::Union::MainThreadCallback;

// Notes the thread that destroys it.
struct Witness {
  std::shared_ptr<std::thread::id> destroyedOn;
  ~Witness() {
    if (destroyedOn) *destroyedOn = std::this_thread::get_id();
  }
};

TEST(MainThreadCallback, ATriggerFromAnotherThreadRunsOnTheMainThreadAtItsNextFrame) {
  Platform::Testing::SteppedEngine e;
  std::vector<std::thread::id> runs;
  auto callback = std::make_unique<MainThreadCallback>([&] { runs.push_back(std::this_thread::get_id()); });
  std::thread clicker([&] { callback->Trigger(); });
  clicker.join();
  EXPECT_TRUE(runs.empty());  // nothing runs on the clicking thread
  e.Step();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], std::this_thread::get_id());
  e.Step();
  EXPECT_EQ(runs.size(), 1u);  // once per trigger
}

TEST(MainThreadCallback, TheCallbackIsReleasedOnTheMainThreadAndALateTriggerRunsNothing) {
  Platform::Testing::SteppedEngine e;
  // The registry is shared by the whole process, so counts are compared with this value and not
  // with zero.
  const size_t before = MainThreadCallback::Kept();
  auto destroyedOn = std::make_shared<std::thread::id>();
  int runs = 0;
  auto witness = std::make_shared<Witness>();
  witness->destroyedOn = destroyedOn;
  // Each run copies the callback, but the copies share one witness, which dies only when the kept
  // callback is erased.
  auto callback = std::make_unique<MainThreadCallback>([&runs, w = std::move(witness)] { ++runs; });
  EXPECT_EQ(MainThreadCallback::Kept(), before + 1);
  std::thread other([&] {
    callback->Trigger();
    callback.reset();  // released on a Java thread, say
  });
  other.join();
  // A default id means no thread yet: releasing the handle elsewhere has not destroyed the
  // callback.
  EXPECT_EQ(*destroyedOn, std::thread::id());
  e.Step();
  EXPECT_EQ(runs, 1);  // the trigger came before the release
  EXPECT_EQ(MainThreadCallback::Kept(), before);
  EXPECT_EQ(*destroyedOn, std::this_thread::get_id());
}

TEST(MainThreadCallback, NeedsTheEngine) {
  // No engine is made here, so the constructor throws before it registers anything.
  EXPECT_THROW(MainThreadCallback([] {}), std::logic_error);
}

}  // namespace
