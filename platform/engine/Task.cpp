/*
 * Holds the task code that does not depend on a value type: completion, waiting callbacks,
 * teardown, timers and the void WhenAll. Completing a task moves its callbacks to the main-thread
 * queue, which runs them later. A delay is a completion source kept in the timer list until
 * FireDue completes it, so its waiters take the same path.
 */
#include "platform/engine/Task.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Exception.h"
#include "platform/engine/Log.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"

namespace Platform {
namespace detail {

std::shared_ptr<MainThreadQueue> CurrentMainThreadQueue() { return CurrentEngine().GetMainThreadQueue(); }

bool OnMainThread() { return Log::IsMainThread(); }

TaskStateBase::~TaskStateBase() {
  if (completed && error && !observed) LogCaughtException(error, "a task whose error nobody observed");
}

void TaskStateBase::MarkCompleted() {
  // A coroutine's promise arrives here without having claimed the task, unlike
  // TaskCompletionSource.
  claimed = true;
  completed = true;
  std::vector<OnceCallback<void()>> ready;
  ready.swap(continuations);
  for (auto& c : ready) queue->Post(std::move(c));
}

void TaskStateBase::AddContinuation(OnceCallback<void()> continuation) {
  if (completed) {
    queue->Post(std::move(continuation));
  } else {
    // Only the first waiter registers the task; the weak reference lets ReleaseWaitingTasks find
    // it without keeping it alive.
    if (continuations.empty()) queue->TrackWaitingTask(weak_from_this());
    continuations.push_back(std::move(continuation));
  }
}

void ReleaseWaitingTasks(MainThreadQueue& queue) {
  // Destroying a waiting coroutine can drop the last reference to other tasks; repeat until none is left.
  for (int round = 0; round < 64; ++round) {
    auto waiting = queue.TakeWaitingTasks();
    if (waiting.empty()) return;
    for (auto& w : waiting) {
      std::shared_ptr<TaskStateBase> state = w.lock();
      if (!state || state->completed) continue;
      // Emptying a local list keeps the member list out of use while destructors run, since these
      // may touch the same task.
      std::vector<OnceCallback<void()>> dropped;
      dropped.swap(state->continuations);
      dropped.clear();
    }
  }
}

}  // namespace detail

Task<void> CompletedTask() {
  TaskCompletionSource<void> source;
  source.SetResult();
  return source.GetTask();
}

Task<void> Delay(double seconds) { return CurrentEngine().GetTimers().Delay(seconds); }

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  // Callbacks rather than a coroutine: see WhenAll in Task.h.
  TaskCompletionSource<void> source;
  auto shared = std::make_shared<std::vector<Task<void>>>(std::move(tasks));
  auto finish = [source, shared]() mutable {
    for (auto& t : *shared) {
      if (std::exception_ptr e = t.GetError()) {
        source.TrySetException(e);  // the first failure in list order
        return;
      }
    }
    source.TrySetResult();
  };
  // All callbacks share this count: with two tasks it goes 2, 1, 0, and only the last one runs
  // finish.
  auto left = std::make_shared<size_t>(shared->size());
  if (*left == 0) finish();
  for (auto& t : *shared)
    t.OnCompleted([left, finish]() mutable {
      if (--*left == 0) finish();
    });
  return source.GetTask();
}

Task<void> TaskTimers::Delay(double seconds) {
  TaskCompletionSource<void> source;
  Task<void> task = source.GetTask();
  m_timers.push_back({m_time.RealtimeSinceStartup() + std::max(0.0, seconds), m_order++, std::move(source)});
  return task;
}

void TaskTimers::FireDue() {
  if (m_timers.empty()) return;
  double now = m_time.RealtimeSinceStartup();
  std::vector<Timer> due;
  for (auto it = m_timers.begin(); it != m_timers.end();) {
    // The small tolerance lets a deadline that rounding left just above now fire in this pass.
    if (it->deadline <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = m_timers.erase(it);
    } else {
      ++it;
    }
  }
  // Equal deadlines keep their creation order: deadlines 2.0, 1.5, 1.5 with orders 0, 1, 2
  // complete as 1, 2, 0.
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
  });
  for (auto& t : due) t.source.TrySetResult();
}

}  // namespace Platform
