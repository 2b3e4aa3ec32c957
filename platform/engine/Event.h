#pragma once
// An event with any number of subscribers, called in subscription order. Main thread only.
// Raise works from a snapshot, so a handler may add or remove handlers while it runs (changes apply
// to the next raise); raising allocates nothing. An exception thrown by a handler propagates to the raiser and the handlers
// behind it are not called, as with a multicast delegate; the frame loop logs it.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/SnapshotList.h"

namespace Platform {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns a token for Remove; an empty handler is ignored (token 0).
  int64_t Add(Handler handler) {
    if (!handler) return 0;
    int64_t token = ++m_lastToken;
    m_handlers.Append(token, std::move(handler));
    return token;
  }
  // Removes the handler added under `token`; unknown tokens do nothing.
  void Remove(int64_t token) {
    m_handlers.RemoveIf([token](const auto& h) { return h.first == token; });
  }
  // The token of the most recently added handler for which `match(handler)` holds; 0 when none does.
  template <class Match>
  int64_t FindLast(Match&& match) const {
    const auto& handlers = m_handlers.Items();
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
      if (match(it->second)) return it->first;
    return 0;
  }
  void Clear() { m_handlers.Clear(); }
  size_t Count() const { return m_handlers.Size(); }
  bool Empty() const { return m_handlers.Empty(); }

  // Raising an event without subscribers does nothing.
  void Raise(Args... args) const {
    auto snapshot = m_handlers.Snapshot();
    if (!snapshot) return;
    for (auto& entry : *snapshot) entry.second(args...);
  }

 private:
  SnapshotList<std::pair<int64_t, Handler>> m_handlers;
  int64_t m_lastToken = 0;
};

}  // namespace Platform
