#pragma once
// Raises two scene-wired events on request: listeners wired by scene and template builders, or added at
// run time, run in the event's own order. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace QDRUI {

class SceneObjEventDispatcher : public Platform::Behaviour {
 public:
  Platform::Event<> onEventCall;
  Platform::Event<const std::string&> onEventStringCall;
  void EmitEventCall() { onEventCall.Raise(); }
  void EmitEventStringCall(const std::string& msgStr) { onEventStringCall.Raise(msgStr); }
};

}  // namespace QDRUI
