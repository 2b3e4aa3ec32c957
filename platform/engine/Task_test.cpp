// Main-thread tasks: completion on the main thread, composition, delays, coroutines.
#include "platform/engine/Task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/engine/testing/EngineTestSupport.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::SteppedEngine;

TEST(TaskTest, CompletionFromAnotherThreadArrivesOnTheMainThread) {
  SteppedEngine se;
  TaskCompletionSource<std::string> source;
  Task<std::string> task = source.GetTask();
  // The callback writes this through a reference, so it must outlive se.Step(), the call that runs
  // the callback.
  std::thread::id ranOn;
  task.OnCompleted([&] { ranOn = std::this_thread::get_id(); });
  // The lambda holds its own copy of source, and completing through that copy completes the task
  // taken from the original.
  std::thread worker([source]() mutable { EXPECT_TRUE(source.TrySetResult("from worker")); });
  // Joining first removes the race: the result is certainly set by now, so a task that is still
  // incomplete proves that completion waits for Step.
  worker.join();
  EXPECT_FALSE(task.IsCompleted());  // not before the main thread drains its queue
  se.Step();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.GetResult(), "from worker");
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(source.TrySetResult("second"));  // the first completion wins
}

// Suspends at co_await while input is pending, so the caller gets an unfinished task back. An
// input of 21 gives 42.
Task<int> Twice(Task<int> input) {
  int v = co_await input;
  co_return v * 2;
}

// The co_await makes this a coroutine, so the exception is stored in the returned task instead of
// reaching the caller.
Task<int> Failing(Task<int> input) {
  co_await input;
  throw std::runtime_error("task body failed");
}

TEST(TaskTest, CoroutinesChainAndCarryErrors) {
  SteppedEngine se;
  TaskCompletionSource<int> source;
  Task<int> doubled = Twice(source.GetTask());
  // Both coroutines wait on the same source, so one SetResult and one Step finish them together.
  Task<int> failed = Failing(source.GetTask());
  EXPECT_FALSE(doubled.IsCompleted());
  source.SetResult(21);
  se.Step();
  ASSERT_TRUE(doubled.IsCompleted());
  EXPECT_EQ(doubled.GetResult(), 42);
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.GetResult(), std::runtime_error);
  // An already completed task continues at once inside the coroutine.
  Task<int> immediate = Twice(FromResult(5));
  EXPECT_EQ(immediate.GetResult(), 10);
}

TEST(TaskTest, WhenAllWaitsForEveryTaskAndWhenAnyForTheFirst) {
  SteppedEngine se;
  TaskCompletionSource<int> a, b, c;
  Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
  Task<size_t> any = WhenAny(std::vector<Task<int>>{a.GetTask(), b.GetTask(), c.GetTask()});
  // b stands at index 1 of both lists: that completes any with 1, while all still waits for a.
  b.SetResult(2);
  se.Step();
  EXPECT_FALSE(all.IsCompleted());
  ASSERT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.GetResult(), 1u);
  a.SetResult(1);
  se.Step();
  ASSERT_TRUE(all.IsCompleted());
  // Results follow list order, not completion order: b finished first, yet its 2 comes second.
  EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2}));

  // A failure does not end the wait early; the first failing task in list order is reported.
  TaskCompletionSource<void> x, y;
  Task<void> both = WhenAll(std::vector<Task<void>>{x.GetTask(), y.GetTask()});
  y.SetException(std::make_exception_ptr(std::runtime_error("y failed")));
  se.Step();
  EXPECT_FALSE(both.IsCompleted());
  x.SetResult();
  se.Step();
  ASSERT_TRUE(both.IsFaulted());
  EXPECT_THROW(both.GetResult(), std::runtime_error);
  // With nothing to wait for, the task is complete on return, without a Step.
  EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompleted());
}

TEST(TaskTest, DelaysCountRealTimeOnTheEngineClock) {
  SteppedEngine se;
  Task<void> shortDelay = Delay(0.5);
  Task<void> longDelay = Delay(10);
  // The long delay is listed first so that the result 1 can only mean the shorter delay won.
  Task<size_t> first = WhenAny(std::vector<Task<void>>{longDelay, shortDelay});
  se.Step(0.25);
  EXPECT_FALSE(shortDelay.IsCompleted());
  // The two steps add up to exactly 0.5, so the delay falls due on its boundary.
  se.Step(0.25);
  EXPECT_TRUE(shortDelay.IsCompleted());
  se.Step(0.25);
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(first.GetResult(), 1u);
  EXPECT_FALSE(longDelay.IsCompleted());
}

TEST(TaskTest, AFailureNobodyObservedIsLogged) {
  // Declared before the engine and so destroyed after it, which lets it capture messages logged
  // during engine teardown.
  LogCapture log;
  SteppedEngine se;
  {
    TaskCompletionSource<int> source;
    // The returned task is discarded at the end of this statement, so nobody is left to read its
    // error.
    Failing(source.GetTask());  // fire and forget
    source.SetResult(1);
    se.Step();
  }
  EXPECT_EQ(log.Count(LogLevel::Exception, "task body failed"), 1);
  {
    TaskCompletionSource<int> source;
    Task<int> t = Failing(source.GetTask());
    source.SetResult(1);
    se.Step();
    EXPECT_TRUE(t.GetError() != nullptr);  // observed: not logged
  }
  // Still 1, the count left by the first block: reading the error through GetError kept the second
  // failure out of the log.
  EXPECT_EQ(log.Count(LogLevel::Exception, "task body failed"), 1);
}

TEST(TaskTest, PendingWorkIsReleasedWithTheEngine) {
  // A coroutine waiting on a task that never completes is destroyed with the engine (no leak).
  auto se = std::make_unique<SteppedEngine>();
  TaskCompletionSource<int> never;
  Task<int> waiting = Twice(never.GetTask());
  Task<void> delay = Delay(100);
  // The source and both tasks outlive the engine here, so they must stay usable after it is gone.
  se.reset();
  EXPECT_FALSE(waiting.IsCompleted());
}

}  // namespace
}  // namespace Platform
