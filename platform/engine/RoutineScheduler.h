#pragma once
// Runs routines: keeps the waiting ones and resumes them in the routines and end-of-frame phases.
// Main thread only. System code starts and stops routines through Behaviour (Component.h).
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Platform {

class Behaviour;
class TimeState;

namespace detail {
struct RoutineRecord : std::enable_shared_from_this<RoutineRecord> {
  enum class Wait { None, Frame, GameTime, RealTime, EndOfFrame, Routine, Task };
  std::coroutine_handle<RoutinePromise> handle;
  RoutineScheduler* scheduler = nullptr;
  Handle<Behaviour> owner;
  std::string name;
  Wait wait = Wait::None;
  int64_t resumeFrame = 0;  // Frame, GameTime, RealTime: not before this frame
  double deadline = 0;      // GameTime, RealTime
  uint64_t serial = 0;      // counts suspensions, so stale resumers do nothing
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
  std::vector<std::weak_ptr<RoutineRecord>> waiters;  // routines waiting for this one to end
};
}  // namespace detail

class RoutineScheduler {
 public:
  explicit RoutineScheduler(TimeState& time) : m_time(time) {}
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour& owner, std::string name, Routine routine);
  void Stop(const std::shared_ptr<detail::RoutineRecord>& record);
  void Stop(const RoutineHandle& routine);
  void StopAll(Behaviour& owner);
  void StopNamed(Behaviour& owner, const std::string& name);

  // Frame loop.
  void RunDue();         // routines phase
  void RunEndOfFrame();  // end-of-frame phase

  // Routines waiting for a frame, a time or the end of the frame.
  size_t WaitingCount() const;

  // Used by the awaiters (Routine.h).
  void Suspend(detail::RoutineRecord& record, detail::RoutineRecord::Wait wait, double seconds);
  void Resume(const std::shared_ptr<detail::RoutineRecord>& record);
  std::shared_ptr<detail::RoutineRecord> Shared(detail::RoutineRecord& record) const;

 private:
  bool IsDue(const detail::RoutineRecord& r) const;
  void Finish(const std::shared_ptr<detail::RoutineRecord>& record);

  TimeState& m_time;
  std::vector<std::shared_ptr<detail::RoutineRecord>> m_waiting;     // frame and timed waits
  std::vector<std::shared_ptr<detail::RoutineRecord>> m_endOfFrame;  // end-of-frame waits
};

// Real-time delays of tasks (Task.h's Delay). Main thread only.
class TaskTimers {
 public:
  explicit TaskTimers(TimeState& time) : m_time(time) {}
  Task<void> Delay(double seconds);
  // Routines phase: completes every delay whose time has come, earliest first.
  void FireDue();
  size_t Pending() const { return m_timers.size(); }
  void Clear() { m_timers.clear(); }

 private:
  TimeState& m_time;
  struct Timer {
    double deadline;
    uint64_t order;
    TaskCompletionSource<void> source;
  };
  std::vector<Timer> m_timers;
  uint64_t m_order = 0;
};

}  // namespace Platform
