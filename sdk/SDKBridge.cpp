#include "sdk/SDKBridge.h"

#include <deque>
#include <mutex>

#include "platform/engine/Log.h"

namespace QXGame::Union {

namespace {

struct EventQueue {
  std::mutex mutex;
  std::deque<AndroidJavaEvent> events;  // guarded by mutex
};

// Never destroyed: SDK threads may still append while the process exits.
EventQueue& Queue() {
  static auto* queue = new EventQueue;
  return *queue;
}

}  // namespace

void SDKBridge::DispatchEvent(const std::string& eventName, Platform::ScriptArray datas) {
  Platform::Log::Info(">>>>>>>>>>>>>>>>>>>>>> " + eventName);
  AndroidJavaEvent event(eventName, std::move(datas));
  EventQueue& q = Queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.events.push_back(std::move(event));
}

bool SDKBridge::hasEvent() {
  EventQueue& q = Queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  return !q.events.empty();
}

std::shared_ptr<AndroidJavaEvent> SDKBridge::DequeueEvent() {
  AndroidJavaEvent event;
  {
    EventQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    if (q.events.empty()) return nullptr;
    event = std::move(q.events.front());
    q.events.pop_front();
  }
  return std::make_shared<AndroidJavaEvent>(std::move(event));
}

void SDKBridge::Clear() {
  std::deque<AndroidJavaEvent> dropped;
  EventQueue& q = Queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  dropped.swap(q.events);
}

size_t SDKBridge::Count() {
  EventQueue& q = Queue();
  std::lock_guard<std::mutex> lock(q.mutex);
  return q.events.size();
}

}  // namespace QXGame::Union
