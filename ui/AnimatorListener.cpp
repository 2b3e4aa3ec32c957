/*
 * Keeps a list of handlers for each event id and calls them when an animation event reaches
 * StartRotateAni, which Awake registers. On and Off edit the same table. Each call works on a
 * copy, so a handler removed during it still runs in that round.
 */
#include "ui/AnimatorListener.h"

#include <iterator>

void AnimatorListener::Awake() {
  RegisterAnimationEvent("StartRotateAni",
                         [this](const Platform::AnimationEvent& e) { StartRotateAni(e.stringParameter); });
}

void AnimatorListener::On(const std::string& eventId, Handler handler) {
  if (!handler) return;
  handlerDict[eventId].push_back(std::move(handler));
}

void AnimatorListener::Off(const std::string& eventId, const Handler& handler, const HandlerEquals& equals) {
  auto entry = handlerDict.find(eventId);
  if (entry == handlerDict.end() || !handler) return;
  auto same = [&](const Handler& h) {
    if (equals) return equals(h, handler);
    using Fn = void (*)();
    const Fn* a = h.target<Fn>();
    const Fn* b = handler.target<Fn>();
    // Lambdas yield null here, so removing one takes an equals function.
    return a && b && *a == *b;
  };
  auto& handlers = entry->second;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    if (same(*it)) {
      // The base of the next reverse iterator is the forward iterator to this same element.
      handlers.erase(std::next(it).base());
      return;
    }
  }
}

void AnimatorListener::StartRotateAni(const std::string& eventId) {
  auto entry = handlerDict.find(eventId);
  if (entry == handlerDict.end() || entry->second.empty()) return;
  const std::vector<Handler> handlers = entry->second;  // a handler may change the table
  for (const Handler& h : handlers) h();
}
