#pragma once
// Main thread only. An ordered list of handlers behind one callback field: adding appends, removing takes
// out the last entry added with an equal key, a call runs every handler in the order added (from a
// snapshot, so a handler may add or remove handlers while it runs). The key is the handler's identity as
// its owner sees it (the binding layer passes its script function's identity; C++ callers any stable
// address); handlers added without a key are removed only by Clear or by assignment.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace GameApp::Engine::RPC {

template <class... Args>
class HandlerList {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerList() = default;
  // Assignment from one handler replaces the whole list (a script assigning the field).
  HandlerList& operator=(Handler handler) {
    m_Entries.clear();
    if (handler) m_Entries.push_back({std::make_shared<const Handler>(std::move(handler)), nullptr});
    return *this;
  }

  void Add(Handler handler, const void* key = nullptr) {
    if (handler) m_Entries.push_back({std::make_shared<const Handler>(std::move(handler)), key});
  }
  // Returns whether an entry was removed.
  bool Remove(const void* key) {
    for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it) {
      if (it->key == key && key != nullptr) {
        m_Entries.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  void Clear() { m_Entries.clear(); }
  bool Empty() const { return m_Entries.empty(); }
  size_t Count() const { return m_Entries.size(); }

  void Invoke(Args... args) const {
    if (m_Entries.empty()) return;
    if (m_Entries.size() == 1) {
      std::shared_ptr<const Handler> h = m_Entries.front().handler;  // the handler may reassign the field
      (*h)(args...);
      return;
    }
    std::vector<Entry> snapshot = m_Entries;
    for (const Entry& e : snapshot) (*e.handler)(args...);
  }

 private:
  struct Entry {
    std::shared_ptr<const Handler> handler;  // shared, so a call copies no function
    const void* key;
  };
  std::vector<Entry> m_Entries;
};

}  // namespace GameApp::Engine::RPC
