#pragma once
// Thread-safe: a double-buffered command queue (a Platform::SwappedBatchQueue of commands). Any thread
// may AddCommand; only the owning thread calls Execute, which swaps the posted list out under the lock
// and runs the batch without it, so a command may post to the same queue (it runs at the next Execute)
// and no lock is held while a command runs.
#include <cstddef>

#include "network/net/ICommand.h"
#include "platform/engine/SwappedBatchQueue.h"

namespace GameApp::Engine::Network {

class CommandList {
 public:
  CommandList() = default;
  CommandList(const CommandList&) = delete;
  CommandList& operator=(const CommandList&) = delete;
  // Queued commands are destroyed unrun.
  ~CommandList() = default;

  // Any thread. Takes ownership; a null command is ignored.
  void AddCommand(CommandPtr cmd);
  // Owning thread only. Runs the commands posted before the call, in posting order. A command that
  // throws is logged as an exception entry and the batch goes on. Returns how many commands ran.
  size_t Execute();
  // Destroys the queued commands unrun (their destructors give back what they hold).
  void Discard();
  // Any thread: whether commands are waiting, and how many.
  bool Empty() const;
  size_t Count() const;

 private:
  // The posted list (m_Commands) and the spare (m_Commands_Back), each guarded by the queue's lock.
  Platform::SwappedBatchQueue<CommandPtr> m_Commands;
};

}  // namespace GameApp::Engine::Network
