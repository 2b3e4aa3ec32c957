#pragma once
// Binds an object to the thread that first uses it. Debug builds abort on a call from another thread;
// release builds compile the check away (ThreadSanitizer covers them).
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Platform {

class ThreadChecker {
 public:
  bool CalledOnValidThread() const {
    std::thread::id none;
    std::thread::id self = std::this_thread::get_id();
    if (m_owner.compare_exchange_strong(none, self)) return true;
    return none == self;
  }
  // Lets the next caller own the object (hand-over between threads at a known point).
  void DetachFromThread() { m_owner.store(std::thread::id()); }

 private:
  mutable std::atomic<std::thread::id> m_owner{};
};

}  // namespace Platform

#ifdef NDEBUG
#define GH_CHECK_THREAD(checker) ((void)0)
#else
#define GH_CHECK_THREAD(checker)                                                       \
  do {                                                                                 \
    if (!(checker).CalledOnValidThread()) {                                            \
      std::fprintf(stderr, "%s:%d: called on the wrong thread\n", __FILE__, __LINE__); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)
#endif
