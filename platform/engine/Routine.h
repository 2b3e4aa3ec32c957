#pragma once
// Routines: per-frame coroutines owned by a behaviour. Main thread only.
//
//   Routine Blink(int times) {               // a member of a Behaviour subclass
//     for (int i = 0; i < times; ++i) {
//       Toggle();
//       co_await WaitForSeconds(0.5);        // game time (scaled)
//     }
//   }
//   RoutineHandle h = StartCoroutine(Blink(3));   // the first segment runs inside this call
//
// Waits: WaitForNextFrame (the routines phase of the next frame), WaitForSeconds (game time, scaled
// by the time scale), WaitForSecondsRealtime (the engine's clock), WaitForEndOfFrame (the end-of-
// frame phase of the current frame), another routine (a Routine value is started as a child and
// awaited; a RoutineHandle is awaited until that routine ends, completed or stopped), and a Task<T>
// (the result is the await's value; an error is rethrown into the routine). Timed waits always
// last at least until the next frame, and end in the first routines phase whose time has reached
// the deadline.
//
// A routine ends when its body returns, when it is stopped (by handle, by name, StopAllCoroutines),
// or when its behaviour is destroyed or its scene object is deactivated; disabling the behaviour
// alone does not stop it. An error escaping the body is logged at exception level and ends the
// routine; routines waiting on it go on.
#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/OnceCallback.h"
#include "platform/engine/Task.h"

namespace Platform {

class Behaviour;
class RoutineScheduler;
class Routine;

struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
};

class RoutineHandle;
namespace detail {
struct RoutineRecord;
class RoutinePromise;
void SuspendForRoutine(RoutineRecord& record, const RoutineHandle& other);
}  // namespace detail

// Refers to a started routine; reads as not running once it has ended. Cheap to copy.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  bool operator==(const RoutineHandle& other) const;
  // The name it was started under (empty for an unnamed routine).
  std::string Name() const;

 private:
  friend class RoutineScheduler;
  friend class detail::RoutinePromise;
  friend void detail::SuspendForRoutine(detail::RoutineRecord&, const RoutineHandle&);
  explicit RoutineHandle(std::weak_ptr<detail::RoutineRecord> record) : m_record(std::move(record)) {}
  std::weak_ptr<detail::RoutineRecord> m_record;
};

namespace detail {
// Entry points of the scheduler used by the awaiters below (RoutineScheduler.cpp).
void SuspendForFrame(RoutineRecord& record);
void SuspendForGameSeconds(RoutineRecord& record, double seconds);
void SuspendForRealSeconds(RoutineRecord& record, double seconds);
void SuspendForEndOfFrame(RoutineRecord& record);
void SuspendForRoutine(RoutineRecord& record, const RoutineHandle& other);
OnceCallback<void()> SuspendForTask(RoutineRecord& record);  // returns the resumer to run on completion
RoutineHandle StartChildRoutine(RoutineRecord& parent, Routine child);

struct SimpleAwaiter {
  RoutineRecord* record;
  void (*suspend)(RoutineRecord&, double);
  double arg;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const { suspend(*record, arg); }
  void await_resume() const noexcept {}
};

struct RoutineHandleAwaiter {
  RoutineRecord* record;
  RoutineHandle other;
  bool await_ready() const { return !other.IsRunning(); }
  void await_suspend(std::coroutine_handle<>) const { SuspendForRoutine(*record, other); }
  void await_resume() const noexcept {}
};

template <class T>
struct RoutineTaskAwaiter {
  RoutineRecord* record;
  Task<T> task;
  bool await_ready() const { return !task.IsValid() || task.IsCompleted(); }
  void await_suspend(std::coroutine_handle<>) { task.OnCompleted(SuspendForTask(*record)); }
  T await_resume() const {
    if (!task.IsValid()) throw std::logic_error("awaited an invalid task");
    return task.GetResult();
  }
};

class RoutinePromise {
 public:
  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { m_error = std::current_exception(); }

  SimpleAwaiter await_transform(WaitForNextFrame) {
    return {m_record, [](RoutineRecord& r, double) { SuspendForFrame(r); }, 0};
  }
  SimpleAwaiter await_transform(WaitForEndOfFrame) {
    return {m_record, [](RoutineRecord& r, double) { SuspendForEndOfFrame(r); }, 0};
  }
  SimpleAwaiter await_transform(WaitForSeconds w) { return {m_record, &SuspendForGameSeconds, w.seconds}; }
  SimpleAwaiter await_transform(WaitForSecondsRealtime w) { return {m_record, &SuspendForRealSeconds, w.seconds}; }
  RoutineHandleAwaiter await_transform(RoutineHandle h) { return {m_record, std::move(h)}; }
  RoutineHandleAwaiter await_transform(Routine child);
  template <class T>
  RoutineTaskAwaiter<T> await_transform(Task<T> task) {
    return {m_record, std::move(task)};
  }

  RoutineRecord* m_record = nullptr;  // set by the scheduler before the first segment runs
  std::exception_ptr m_error;
};
}  // namespace detail

// The return type of a routine body. A Routine that is never started is destroyed unrun.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }
  explicit operator bool() const { return static_cast<bool>(m_handle); }

 private:
  friend class detail::RoutinePromise;
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<detail::RoutinePromise> h) : m_handle(h) {}
  void Reset() {
    if (m_handle) std::exchange(m_handle, {}).destroy();
  }
  std::coroutine_handle<detail::RoutinePromise> Release() { return std::exchange(m_handle, {}); }
  std::coroutine_handle<detail::RoutinePromise> m_handle;
};

inline Routine detail::RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}
inline detail::RoutineHandleAwaiter detail::RoutinePromise::await_transform(Routine child) {
  return {m_record, StartChildRoutine(*m_record, std::move(child))};
}

}  // namespace Platform
