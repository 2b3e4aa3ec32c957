#pragma once
// A callback that stays on the main thread while other threads trigger it (a dialog's button click
// arrives on a Java thread; the script callback it runs must run, and be destroyed, on the main
// thread). Thread-safe: construct on the main thread (an engine must exist); Trigger and destruction
// may happen on any thread.
//
// Trigger queues one run on the engine's main-thread queue, which the frame loop drains in the
// routines phase of every frame; so the callback runs at the main thread's next chance, before or
// during the next frame. The callback itself never leaves the main thread: destroying the handle
// queues its release there too. A run queued after the handle's release, or once the engine has
// closed its queue, does nothing. A script callback whose environment is gone by then does nothing
// (the binding layer logs that once).
#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {
class MainThreadQueue;
}

namespace QXGame::Union {

class MainThreadCallback {
 public:
  explicit MainThreadCallback(std::function<void()> callback);
  ~MainThreadCallback();
  MainThreadCallback(const MainThreadCallback&) = delete;
  MainThreadCallback& operator=(const MainThreadCallback&) = delete;

  void Trigger() const;

  // Main thread: callbacks kept for handles not yet released.
  static size_t Kept();

 private:
  std::shared_ptr<Platform::MainThreadQueue> m_queue;
  int64_t m_id;
};

}  // namespace QXGame::Union
