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
    continuations.push_back(std::move(continuation));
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
  for (auto& t : tasks) co_await detail::Completion(t.State());
  for (auto& t : tasks) t.GetResult();  // rethrows the first failure in list order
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
    if (it->deadline <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = m_timers.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
  });
  for (auto& t : due) t.source.TrySetResult();
}

}  // namespace Platform
