#pragma once
// A list that callers walk through snapshots while the walk may change the list: handlers added or
// removed during a walk show in the next one. Taking a snapshot copies nothing (a reference count);
// a change copies the list only while a snapshot of it is alive, so a steady frame allocates nothing.
// Main thread only.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

template <class T>
class SnapshotList {
 public:
  using List = std::vector<T>;

  // The list as it is now; null when it is empty. Keep it for the length of one walk.
  std::shared_ptr<const List> Snapshot() const { return m_list; }

  const List& Items() const {
    static const List kEmpty;
    return m_list ? *m_list : kEmpty;
  }
  size_t Size() const { return m_list ? m_list->size() : 0; }
  bool Empty() const { return Size() == 0; }

  template <class... A>
  void Append(A&&... args) {
    Writable().emplace_back(std::forward<A>(args)...);
  }

  // Removes every item for which `pred` holds; returns how many went.
  template <class Pred>
  size_t RemoveIf(Pred&& pred) {
    if (!m_list) return 0;
    size_t matches = 0;
    for (const T& item : *m_list) matches += pred(item) ? 1 : 0;
    if (matches == 0) return 0;
    if (matches == m_list->size()) {
      m_list.reset();
      return matches;
    }
    std::erase_if(Writable(), pred);
    return matches;
  }

  void Clear() { m_list.reset(); }

 private:
  // The list to change: this one when no snapshot shares it, else a copy that replaces it.
  List& Writable() {
    if (!m_list) {
      m_list = std::make_shared<List>();
    } else if (m_list.use_count() > 1) {
      auto copy = std::make_shared<List>();
      copy->reserve(m_list->size() + 1);
      *copy = *m_list;
      m_list = std::move(copy);
    }
    return *m_list;
  }

  std::shared_ptr<List> m_list;
};

}  // namespace Platform
