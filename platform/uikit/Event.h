#pragma once
// An event with any number of subscribers, called in subscription order. Main thread only.
//
// Raise calls a snapshot of the subscribers taken when the raise starts, so a handler may subscribe or
// unsubscribe (itself or others) during a raise: the change counts from the next raise on, and a handler
// removed meanwhile is still called this time (the rule of the engine's multicast delegates). An
// exception from a handler propagates to the raiser and the later handlers are not called.
//
// A subscription is removed by its token, or by the identity key given at Add (the binding layer passes
// the script function's identity, so `remove(fn)` works); removing by key removes the newest subscription
// with that key, as a delegate's `-=` does.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // An empty handler is not subscribed (returns 0).
  int64_t Add(Handler handler, const void* key = nullptr) {
    if (!handler) return 0;
    int64_t token = ++m_lastToken;
    m_entries.push_back(Entry{token, key, std::make_shared<Handler>(std::move(handler))});
    return token;
  }
  bool Remove(int64_t token) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
      if (it->token == token) {
        m_entries.erase(it);
        return true;
      }
    }
    return false;
  }
  bool RemoveKey(const void* key) {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
      if (it->key == key) {
        m_entries.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  void Clear() { m_entries.clear(); }
  size_t Count() const { return m_entries.size(); }
  bool HasSubscribers() const { return !m_entries.empty(); }

  // Raising an event nobody subscribed to does nothing.
  void Raise(Args... args) const {
    if (m_entries.empty()) return;
    std::vector<std::shared_ptr<Handler>> snapshot;
    snapshot.reserve(m_entries.size());
    for (const Entry& e : m_entries) snapshot.push_back(e.handler);
    for (const auto& h : snapshot) (*h)(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    int64_t token;
    const void* key;
    std::shared_ptr<Handler> handler;
  };
  std::vector<Entry> m_entries;
  int64_t m_lastToken = 0;
};

// Calls a single callback field when it is set; an unset one is skipped.
template <class F, class... Args>
void InvokeIfSet(const F& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

}  // namespace Platform
