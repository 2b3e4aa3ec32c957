#include "platform/engine/MainThreadQueue.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/Exception.h"

namespace Platform {

void MainThreadQueue::Post(Job job) {
  if (!job) return;
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_closed) {
    lock.unlock();
    return;  // `job` is destroyed here, outside the lock
  }
  m_jobs.push_back(std::move(job));
}

size_t MainThreadQueue::Drain(int maxRounds) {
  size_t ran = 0;
  for (int round = 0; round < maxRounds; ++round) {
    std::vector<Job> batch;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      batch.swap(m_jobs);
    }
    if (batch.empty()) break;
    for (Job& job : batch) {
      try {
        std::move(job).Run();
      } catch (...) {
        LogCaughtException(std::current_exception(), "main-thread job");
      }
      ++ran;
    }
  }
  return ran;
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_jobs.size();
}

void MainThreadQueue::Close() {
  std::vector<Job> dropped;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    dropped.swap(m_jobs);
  }
  // Destroying a job may release the last reference to a task, whose waiting coroutines may post;
  // the queue is closed by then, so those posts are dropped too.
  dropped.clear();
}

void MainThreadQueue::TrackWaitingTask(std::weak_ptr<detail::TaskStateBase> state) {
  m_waitingTasks.push_back(std::move(state));
  if (m_waitingTasks.size() >= m_pruneAt) {
    std::erase_if(m_waitingTasks, [](const auto& w) { return w.expired(); });
    m_pruneAt = std::max<size_t>(64, m_waitingTasks.size() * 2);
  }
}

std::vector<std::weak_ptr<detail::TaskStateBase>> MainThreadQueue::TakeWaitingTasks() {
  std::vector<std::weak_ptr<detail::TaskStateBase>> out;
  out.swap(m_waitingTasks);
  return out;
}

}  // namespace Platform
