#pragma once
// The values of one outgoing script RPC, filled by the scripts for CRPC::l_pack. Main thread only.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/ScriptValue.h"

namespace GameApp::Engine::RPC {

class RPCParamesList {
 public:
  // One entry per format position, separators included.
  std::vector<Platform::ScriptValue> list;

  RPCParamesList() = default;
  // Appends one value of any kind, absent (Empty/Null) included.
  void Add(Platform::ScriptValue value) { list.push_back(std::move(value)); }
  void Clear() { list.clear(); }
  int32_t Count() const { return static_cast<int32_t>(list.size()); }
  // Throws std::out_of_range for an index outside the list.
  const Platform::ScriptValue& operator[](int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
      throw std::out_of_range(
          "Index was out of range. Must be non-negative and less than the size of the "
          "collection. (Parameter 'index', was " +
          std::to_string(index) + ")");
    return list[static_cast<size_t>(index)];
  }
};

}  // namespace GameApp::Engine::RPC
