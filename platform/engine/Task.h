#pragma once
// Main-thread tasks: a value (or an error) that becomes available later, awaitable from task
// coroutines and from routines. Main thread only, except TaskCompletionSource's Try/Set methods,
// which any thread may call.
//
// Continuations always run from the engine's main-thread queue (drained in the routines phase of
// each frame), never inside the call that completes the task, so completing a task never reenters
// the caller. Awaiting a task that has already completed continues at once.
//
// A function returning Task<T> may be a coroutine: it runs at once, up to its first wait on an
// incomplete task, and the task completes when it returns (or throws). A task that failed and was
// never observed (awaited, GetResult, GetError) logs its error at exception level when the last
// reference to it goes away, so fire-and-forget start routines still report their errors.
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/OnceCallback.h"

namespace Platform {

template <class T = void>
class Task;

namespace detail {

// The main-thread queue of the current engine. Throws std::logic_error when no engine exists.
std::shared_ptr<MainThreadQueue> CurrentMainThreadQueue();
bool OnMainThread();
// Engine teardown: destroys the coroutines still waiting on tasks that never completed.
void ReleaseWaitingTasks(MainThreadQueue& queue);

struct TaskStateBase : std::enable_shared_from_this<TaskStateBase> {
  explicit TaskStateBase(std::shared_ptr<MainThreadQueue> queue) : queue(std::move(queue)) {}
  TaskStateBase(const TaskStateBase&) = delete;
  virtual ~TaskStateBase();

  // Main thread: marks the task completed and posts its continuations.
  void MarkCompleted();
  // Main thread: runs `continuation` from the queue once the task has completed.
  void AddContinuation(OnceCallback<void()> continuation);

  std::shared_ptr<MainThreadQueue> queue;
  std::atomic<bool> claimed{false};  // first completer wins, on any thread
  bool completed = false;            // main thread
  mutable bool observed = false;     // main thread
  std::exception_ptr error;          // main thread, set before completed
  std::vector<OnceCallback<void()>> continuations;
};

template <class T>
struct TaskState : TaskStateBase {
  using TaskStateBase::TaskStateBase;
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {
  using TaskStateBase::TaskStateBase;
};

// Owns a suspended coroutine until it is resumed; dropping it unrun destroys the coroutine.
class CoroutineResumer {
 public:
  explicit CoroutineResumer(std::coroutine_handle<> h) : m_handle(h) {}
  CoroutineResumer(CoroutineResumer&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  CoroutineResumer& operator=(CoroutineResumer&&) = delete;
  ~CoroutineResumer() {
    if (m_handle) m_handle.destroy();
  }
  void operator()() { std::exchange(m_handle, {}).resume(); }

 private:
  std::coroutine_handle<> m_handle;
};

template <class T>
struct TaskPromise;

template <class T>
struct TaskPromiseResult {
  std::shared_ptr<TaskState<T>> state;
  void return_value(T value) {
    state->value.emplace(std::move(value));
    state->MarkCompleted();
  }
};
template <>
struct TaskPromiseResult<void> {
  std::shared_ptr<TaskState<void>> state;
  void return_void() { state->MarkCompleted(); }
};

template <class T>
struct TaskPromise : TaskPromiseResult<T> {
  TaskPromise() { this->state = std::make_shared<TaskState<T>>(CurrentMainThreadQueue()); }
  Task<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() {
    this->state->error = std::current_exception();
    this->state->MarkCompleted();
  }
};

}  // namespace detail

template <class T>
class Task {
 public:
  using ValueType = T;
  using promise_type = detail::TaskPromise<T>;

  Task() = default;  // an invalid task (IsValid false)
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : m_state(std::move(state)) {}

  bool IsValid() const { return m_state != nullptr; }
  bool IsCompleted() const { return m_state && m_state->completed; }
  bool IsFaulted() const { return IsCompleted() && m_state->error != nullptr; }
  bool IsCompletedSuccessfully() const { return IsCompleted() && !m_state->error; }

  // REQUIRES: IsCompleted(). Returns the value, or rethrows the task's error.
  T GetResult() const {
    if (!IsCompleted()) throw std::logic_error("Task result read before the task completed");
    m_state->observed = true;
    if (m_state->error) std::rethrow_exception(m_state->error);
    if constexpr (!std::is_void_v<T>) return *m_state->value;
  }
  // The error of a faulted task, null otherwise. Counts as observing it.
  std::exception_ptr GetError() const {
    if (!m_state) return nullptr;
    m_state->observed = true;
    return m_state->error;
  }

  // Runs `continuation` from the main-thread queue after completion (also when already completed).
  void OnCompleted(OnceCallback<void()> continuation) const {
    if (m_state) m_state->AddContinuation(std::move(continuation));
  }

  // Awaiting from a task coroutine.
  auto operator co_await() const {
    struct Awaiter {
      Task task;
      bool await_ready() const { return task.IsCompleted(); }
      void await_suspend(std::coroutine_handle<> h) { task.OnCompleted(detail::CoroutineResumer(h)); }
      T await_resume() const { return task.GetResult(); }
    };
    return Awaiter{*this};
  }

  static Task FromException(std::exception_ptr error) {
    auto state = std::make_shared<detail::TaskState<T>>(detail::CurrentMainThreadQueue());
    state->claimed = true;
    state->error = error;
    state->completed = true;
    return Task(std::move(state));
  }

  const std::shared_ptr<detail::TaskState<T>>& State() const { return m_state; }

 private:
  std::shared_ptr<detail::TaskState<T>> m_state;
};

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
  return Task<T>(this->state);
}

// The producer side of a task. Construct on the main thread (an engine must exist); the Try/Set
// methods are thread-safe: the first completion wins. On the main thread the task reads completed
// when the call returns; from another thread it completes when the main thread next drains its queue.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : m_state(std::make_shared<detail::TaskState<T>>(detail::CurrentMainThreadQueue())) {}
  TaskCompletionSource(const TaskCompletionSource&) = default;
  TaskCompletionSource& operator=(const TaskCompletionSource&) = default;
  TaskCompletionSource(TaskCompletionSource&&) noexcept = default;
  TaskCompletionSource& operator=(TaskCompletionSource&&) noexcept = default;
  ~TaskCompletionSource() {
    // The last release of the state (and of any coroutines waiting on it) belongs on the main thread.
    if (m_state && !detail::OnMainThread()) {
      auto queue = m_state->queue;
      queue->Post([s = std::move(m_state)] {});
    }
  }

  Task<T> GetTask() const { return Task<T>(m_state); }

  template <class... V>
  bool TrySetResult(V&&... value) {
    static_assert(sizeof...(V) == (std::is_void_v<T> ? 0 : 1));
    if (m_state->claimed.exchange(true)) return false;
    if constexpr (std::is_void_v<T>) {
      Complete([](detail::TaskState<T>&) {});
    } else {
      Complete([v = T(std::forward<V>(value)...)](detail::TaskState<T>& s) mutable { s.value.emplace(std::move(v)); });
    }
    return true;
  }
  bool TrySetException(std::exception_ptr error) {
    if (m_state->claimed.exchange(true)) return false;
    Complete([error](detail::TaskState<T>& s) { s.error = error; });
    return true;
  }
  template <class... V>
  void SetResult(V&&... value) {
    if (!TrySetResult(std::forward<V>(value)...)) throw std::logic_error("Task already completed");
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(error)) throw std::logic_error("Task already completed");
  }

 private:
  template <class F>
  void Complete(F&& fill) {
    if (detail::OnMainThread()) {
      fill(*m_state);
      m_state->MarkCompleted();
    } else {
      auto queue = m_state->queue;
      queue->Post([s = m_state, fill = std::forward<F>(fill)]() mutable {
        fill(*s);
        s->MarkCompleted();
      });
    }
  }
  std::shared_ptr<detail::TaskState<T>> m_state;
};

template <class T>
Task<T> FromResult(T value) {
  TaskCompletionSource<T> source;
  source.SetResult(std::move(value));
  return source.GetTask();
}
Task<void> CompletedTask();

// A task that completes once `seconds` of real time have passed (checked in the routines phase of
// each frame, against the engine's clock). Zero or less completes in the next routines phase.
Task<void> Delay(double seconds);

// Completes when every task has completed: with their values in order, or with the error of the
// first task (in list order) that failed. An empty list completes at once.
Task<void> WhenAll(std::vector<Task<void>> tasks);
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  // Callbacks rather than a coroutine: clang 14's coverage instrumentation (the fuzz builds) cannot
  // compile coroutine bodies, and this header is part of every build.
  TaskCompletionSource<std::vector<T>> source;
  auto shared = std::make_shared<std::vector<Task<T>>>(std::move(tasks));
  auto finish = [source, shared]() mutable {
    std::vector<T> values;
    values.reserve(shared->size());
    for (auto& t : *shared) {
      if (std::exception_ptr e = t.GetError()) {
        source.TrySetException(e);  // the first failure in list order
        return;
      }
      values.push_back(t.GetResult());
    }
    source.TrySetResult(std::move(values));
  };
  auto left = std::make_shared<size_t>(shared->size());
  if (*left == 0) finish();
  for (auto& t : *shared)
    t.OnCompleted([left, finish]() mutable {
      if (--*left == 0) finish();
    });
  return source.GetTask();
}

// Completes with the index of the first task to complete (failed or not). The winner's error is not
// rethrown: read it from the task. REQUIRES: a non-empty list.
template <class T>
Task<size_t> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
  TaskCompletionSource<size_t> source;
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i].IsCompleted()) {
      source.TrySetResult(i);
      break;
    }
  }
  for (size_t i = 0; i < tasks.size(); ++i) tasks[i].OnCompleted([source, i]() mutable { source.TrySetResult(i); });
  return source.GetTask();
}

}  // namespace Platform
