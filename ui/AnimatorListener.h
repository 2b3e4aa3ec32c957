#pragma once
// Script handlers by event id, fired by animation events that name StartRotateAni with the id as their
// string argument (or by a call). Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

class AnimatorListener : public Platform::Behaviour {
 public:
  using Handler = std::function<void()>;
  using HandlerEquals = std::function<bool(const Handler&, const Handler&)>;

  std::map<std::string, std::vector<Handler>> handlerDict;

  // Appends the handler to the id's handlers (a handler added twice is called twice).
  void On(const std::string& eventId, Handler handler);
  // Removes the last occurrence of the handler from the id's handlers (the entry stays, maybe empty).
  // Two handlers are the same when `equals` says so; by default when they wrap the same function pointer.
  void Off(const std::string& eventId, const Handler& handler, const HandlerEquals& equals = {});
  void Clear() { handlerDict.clear(); }
  // Calls the id's handlers in the order they were added; an unknown id does nothing.
  void StartRotateAni(const std::string& eventId);

 protected:
  void Awake() override;
};
