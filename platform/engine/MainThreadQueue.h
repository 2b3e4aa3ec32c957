#pragma once
// Work handed to the main thread. Thread-safe: Post may be called from any thread; Drain and Close
// run on the main thread only. Jobs are swapped out under the lock and run without it, so a job may
// post further jobs (a SwappedBatchQueue). An exception thrown by a job is logged at exception level
// and the drain goes on.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/OnceCallback.h"
#include "platform/engine/SwappedBatchQueue.h"

namespace Platform {

namespace detail {
struct TaskStateBase;
}

class MainThreadQueue {
 public:
  using Job = OnceCallback<void()>;

  // Appends a job. After Close the job is dropped (destroyed on the calling thread).
  void Post(Job job);

  // Runs the jobs posted so far, in posting order, then the jobs those posted, for at most
  // `maxRounds` batches (a job that keeps reposting itself cannot hold the frame). Returns the number run.
  size_t Drain(int maxRounds = 16);

  size_t Pending() const;

  // Drops every pending job and refuses later posts (the engine is going away).
  void Close();

  // Main thread only. Tasks that have coroutines waiting on them; when the engine goes away those
  // coroutines are destroyed (a task that never completes would otherwise keep them alive for good).
  void TrackWaitingTask(std::weak_ptr<detail::TaskStateBase> state);
  std::vector<std::weak_ptr<detail::TaskStateBase>> TakeWaitingTasks();

 private:
  std::vector<std::weak_ptr<detail::TaskStateBase>> m_waitingTasks;  // main thread
  size_t m_pruneAt = 64;
  SwappedBatchQueue<Job> m_jobs;
};

}  // namespace Platform
