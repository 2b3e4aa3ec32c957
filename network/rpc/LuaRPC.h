#pragma once
// One decoded script RPC: made by the stream parser on the network thread, handed to the main thread
// with its command and read there only. Thread-compatible value record.
#include <cstdint>
#include <optional>

#include "platform/engine/ScriptValue.h"

namespace GameApp::Engine::RPC {

struct LuaRPC {
  // The arguments in format order; none for an empty format. Slots behind the values read stay empty.
  std::optional<Platform::ScriptArray> datas;
  // Offset of the message's end from its start: 2 (the rpc id) plus the body length; 0 for an empty format.
  int32_t len = 0;
  uint16_t id = 0;
};

}  // namespace GameApp::Engine::RPC
