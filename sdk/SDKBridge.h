#pragma once
// The process-wide SDK event queue. Thread-safe: Java listener callbacks append from their own
// threads (DispatchEvent), the scripts poll and take events out on the main thread; one mutex guards
// the queue and is never held while logging. Events come out in the order their appends took the
// mutex. The queue is unbounded and lives for the process.
#include <cstddef>
#include <memory>
#include <string>

#include "sdk/AndroidJavaEvent.h"

namespace QXGame::Union {

class SDKBridge {
 public:
  // Logs ">>>>>>>>>>>>>>>>>>>>>> " and the name, then appends the event at the tail.
  static void DispatchEvent(const std::string& eventName, Platform::ScriptArray datas);
  static bool hasEvent();
  // Removes and returns the event at the head; none when the queue is empty (never an error).
  static std::shared_ptr<AndroidJavaEvent> DequeueEvent();
  // Drops every queued event; events appended afterwards stay queued as usual.
  static void Clear();
  static size_t Count();
};

}  // namespace QXGame::Union
