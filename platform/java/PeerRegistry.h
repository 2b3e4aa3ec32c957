#pragma once
// Host objects that Java holds by id: the Java side keeps a number, never a pointer, and the host
// keeps each object alive until Java releases the id. A call for an id that was released finds
// nothing. Thread-safe; objects are destroyed outside the lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Platform::Java::detail {

template <class T>
class PeerRegistry {
 public:
  int64_t Add(std::shared_ptr<T> object) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t id = ++m_lastId;
    m_objects.emplace(id, std::move(object));
    return id;
  }
  std::shared_ptr<T> Find(int64_t id) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
  }
  // The object, no longer registered (null when the id was released already).
  std::shared_ptr<T> Take(int64_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_objects.find(id);
    if (it == m_objects.end()) return nullptr;
    std::shared_ptr<T> object = std::move(it->second);
    m_objects.erase(it);
    return object;
  }
  size_t Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objects.size();
  }

 private:
  mutable std::mutex m_mutex;
  int64_t m_lastId = 0;                                        // guarded by m_mutex
  std::unordered_map<int64_t, std::shared_ptr<T>> m_objects;   // guarded by m_mutex
};

}  // namespace Platform::Java::detail
