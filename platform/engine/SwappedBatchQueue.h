#pragma once
// Thread-safe: a queue that any thread appends to and one owning thread runs in batches. The owner swaps
// the whole posted list out under the lock and runs it without the lock, so an item may post to the same
// queue (it runs in the next batch) and no lock is held while an item runs. The emptied batch comes back
// as the spare list, so steady traffic allocates nothing. A closed queue refuses posts; a refused or
// discarded item is destroyed outside the lock.
#include <cstddef>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform {

template <class T>
class SwappedBatchQueue {
 public:
  SwappedBatchQueue() = default;
  SwappedBatchQueue(const SwappedBatchQueue&) = delete;
  SwappedBatchQueue& operator=(const SwappedBatchQueue&) = delete;

  // Any thread. False (the item destroyed here) once the queue is closed.
  bool Post(T item) {
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_Closed) {
      lock.unlock();
      return false;
    }
    m_Items.push_back(std::move(item));
    return true;
  }

  // Owning thread. Runs the items posted before the call, in posting order: `run(item)` for each, under
  // a catch that hands a thrown exception to `onError(std::exception_ptr)` and goes on with the next.
  // Each item is destroyed right after it ran. Returns how many ran.
  template <class Run, class OnError>
  size_t RunBatch(Run&& run, OnError&& onError) {
    std::vector<T> batch;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      if (m_Items.empty()) return 0;
      batch.swap(m_Items);
      m_Items.swap(m_Spare);  // the spare (with its capacity) takes the posts from now on
    }
    const size_t count = batch.size();
    for (T& item : batch) {
      try {
        run(item);
      } catch (...) {
        onError(std::current_exception());
      }
      T spent(std::move(item));  // destroyed here, before the next item runs
    }
    batch.clear();
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Spare.capacity() < batch.capacity()) m_Spare.swap(batch);
    return count;
  }

  // Any thread: whether items wait, and how many.
  bool Empty() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Items.empty();
  }
  size_t Pending() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Items.size();
  }
  // Destroys the waiting items unrun (outside the lock). Close also refuses every later post.
  void Discard() { Drop(false); }
  void Close() { Drop(true); }

 private:
  void Drop(bool close) {
    std::vector<T> dropped;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      if (close) m_Closed = true;
      dropped.swap(m_Items);
    }
  }

  mutable std::mutex m_Lock;
  std::vector<T> m_Items;  // guarded by m_Lock
  std::vector<T> m_Spare;  // guarded by m_Lock; empty between runs
  bool m_Closed = false;   // guarded by m_Lock
};

}  // namespace Platform
