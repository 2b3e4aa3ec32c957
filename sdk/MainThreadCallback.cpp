#include "sdk/MainThreadCallback.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadQueue.h"

namespace QXGame::Union {

namespace {

// Main thread only. Never destroyed: a script callback must not be destroyed after its environment's
// thread has gone.
struct Kept {
  int64_t lastId = 0;
  std::unordered_map<int64_t, std::function<void()>> callbacks;
};
Kept& Registry() {
  static auto* kept = new Kept;
  return *kept;
}

}  // namespace

MainThreadCallback::MainThreadCallback(std::function<void()> callback) {
  Platform::Engine* engine = Platform::Engine::Current();
  if (!engine) throw std::logic_error("a main-thread callback needs the engine");
  m_queue = engine->GetMainThreadQueue();
  m_id = ++Registry().lastId;
  Registry().callbacks.emplace(m_id, std::move(callback));
}

MainThreadCallback::~MainThreadCallback() {
  m_queue->Post([id = m_id] { Registry().callbacks.erase(id); });
}

void MainThreadCallback::Trigger() const {
  m_queue->Post([id = m_id] {
    auto it = Registry().callbacks.find(id);
    if (it == Registry().callbacks.end()) return;
    std::function<void()> run = it->second;  // the callback may release its own handle
    if (run) run();
  });
}

size_t MainThreadCallback::Kept() { return Registry().callbacks.size(); }

}  // namespace QXGame::Union
