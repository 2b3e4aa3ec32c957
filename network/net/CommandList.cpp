/*
 * Puts a thin layer over the swapped batch queue, which does the locking and the swapping. This
 * layer adds two rules: a null command never enters the queue, and an exception thrown by a
 * command ends in the log instead of reaching the caller.
 */
#include "network/net/CommandList.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace GameApp::Engine::Network {

void CommandList::AddCommand(CommandPtr cmd) {
  // Execute dereferences each command unchecked, so null has to be stopped here.
  if (cmd) m_Commands.Post(std::move(cmd));
}

bool CommandList::Empty() const { return m_Commands.Empty(); }

void CommandList::Discard() { m_Commands.Discard(); }

size_t CommandList::Count() const { return m_Commands.Pending(); }

size_t CommandList::Execute() {
  return m_Commands.RunBatch([](CommandPtr& cmd) { cmd->Execute(); },
                             [](std::exception_ptr e) {
                               try {
                                 // Rethrowing is how the stored exception's type is recovered; the
                                 // catch-all covers thrown values not derived from std::exception.
                                 std::rethrow_exception(e);
                               } catch (const std::exception& x) {
                                 Platform::Log::Exception(x.what());
                               } catch (...) {
                                 Platform::Log::Exception("unknown exception in command");
                               }
                             });
}

}  // namespace GameApp::Engine::Network
