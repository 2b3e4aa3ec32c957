#pragma once
// One SDK event: a name and its data in a fixed order per name (ints, texts, the result records
// LoginInfo and PayInfo); an empty array when the event carries no data. A value record:
// thread-compatible (built on a Java callback thread, read on the main thread after the queue hands
// it over).
#include <string>

#include "platform/engine/ScriptValue.h"

namespace QXGame::Union {

struct AndroidJavaEvent {
  AndroidJavaEvent() = default;
  AndroidJavaEvent(std::string eventName, Platform::ScriptArray datas)
      : name(std::move(eventName)), parames(std::move(datas)) {}

  std::string name;
  Platform::ScriptArray parames;
};

}  // namespace QXGame::Union
