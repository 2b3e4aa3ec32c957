#include "platform/engine/MainThreadQueue.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/Exception.h"

namespace Platform {

void MainThreadQueue::Post(Job job) {
  if (job) m_jobs.Post(std::move(job));
}

size_t MainThreadQueue::Drain(int maxRounds) {
  size_t ran = 0;
  for (int round = 0; round < maxRounds; ++round) {
    const size_t n = m_jobs.RunBatch([](Job& job) { std::move(job).Run(); },
                                     [](std::exception_ptr e) { LogCaughtException(e, "main-thread job"); });
    if (n == 0) break;
    ran += n;
  }
  return ran;
}

size_t MainThreadQueue::Pending() const { return m_jobs.Pending(); }

// Destroying a job may release the last reference to a task, whose waiting coroutines may post; the
// queue is closed by then, so those posts are dropped too.
void MainThreadQueue::Close() { m_jobs.Close(); }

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
