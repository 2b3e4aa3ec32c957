#pragma once
// An event with any number of subscribers, called in subscription order. Scripts see it as an object
// with add(fn) and remove(fn). Main thread only, like the components that own events.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = int64_t;

  // Subscribes; the token removes exactly this subscription. An empty handler is not added (token 0).
  Token Add(Handler handler) {
    if (!handler) return 0;
    Token token = ++m_lastToken;
    m_handlers.emplace_back(token, std::move(handler));
    return token;
  }
  // Returns false when the token is not subscribed (already removed, or 0).
  bool Remove(Token token) {
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
      if (it->first == token) {
        m_handlers.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { m_handlers.clear(); }
  size_t Count() const { return m_handlers.size(); }
  bool Empty() const { return m_handlers.empty(); }

  // Calls every handler subscribed when the raise starts, in subscription order; handlers added or
  // removed meanwhile take effect from the next raise. Raising an event nobody subscribed does nothing.
  // A handler's exception ends the raise and reaches the caller.
  void Invoke(Args... args) const {
    if (m_handlers.empty()) return;
    if (m_handlers.size() == 1) {
      Handler h = m_handlers.front().second;
      h(args...);
      return;
    }
    auto snapshot = m_handlers;
    for (auto& entry : snapshot) entry.second(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::vector<std::pair<Token, Handler>> m_handlers;
  Token m_lastToken = 0;
};

}  // namespace Platform
