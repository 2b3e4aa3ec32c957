#include "network/net/CommandList.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace GameApp::Engine::Network {

void CommandList::AddCommand(CommandPtr cmd) {
  if (!cmd) return;
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Commands.push_back(std::move(cmd));
}

bool CommandList::Empty() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Commands.empty();
}

void CommandList::Discard() {
  std::vector<CommandPtr> dropped;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    dropped.swap(m_Commands);
  }
}

size_t CommandList::Count() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Commands.size();
}

size_t CommandList::Execute() {
  std::vector<CommandPtr> batch;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Commands.empty()) return 0;
    batch.swap(m_Commands);
    m_Commands.swap(m_Commands_Back);  // the spare (with its capacity) takes the posts from now on
  }
  const size_t count = batch.size();
  for (CommandPtr& cmd : batch) {
    try {
      cmd->Execute();
    } catch (const std::exception& e) {
      Platform::Log::Exception(e.what());
    } catch (...) {
      Platform::Log::Exception("unknown exception in command");
    }
    cmd.reset();
  }
  batch.clear();
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Commands_Back.capacity() < batch.capacity()) m_Commands_Back.swap(batch);
  }
  return count;
}

}  // namespace GameApp::Engine::Network
