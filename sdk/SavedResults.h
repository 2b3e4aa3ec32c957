#pragma once
// Results of posted Java calls saved by method name, for a later read on the calling thread.
// Thread-safe: the UI thread writes, the main thread reads; one mutex per map, held for each read and
// write, never while a Java call runs. A later result of the same method overwrites the earlier one;
// nothing removes entries.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace QXGame::Union {

template <class T>
class SavedResults {
 public:
  void Save(const std::string& methodName, T value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.insert_or_assign(methodName, std::move(value));
  }
  std::optional<T> Find(const std::string& methodName) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(methodName);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
  }

 private:
  mutable std::mutex m_mutex;
  std::map<std::string, T> m_values;  // guarded by m_mutex
};

}  // namespace QXGame::Union
