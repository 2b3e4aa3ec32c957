#pragma once
// Main thread only: the message objects of the RPC layer as scripts see them (a LuaRPC or an engine
// message), to and from the network layer's opaque NetworkMessage. Used by the bindings.
#include <memory>

#include "network/net/NetworkMessage.h"
#include "network/rpc/EngineRpc.h"
#include "network/rpc/LuaRPC.h"
#include "platform/engine/ScriptValue.h"

namespace GameApp::Engine {

inline Network::NetworkMessage MessageOf(const RPC::LuaRPC& rpc) { return Network::NetworkMessage(rpc); }
inline Network::NetworkMessage MessageOf(std::shared_ptr<RPC::IEngineRpcGas2Gac> rpc) {
  if (!rpc) throw std::invalid_argument("the message is null");
  return Network::NetworkMessage(std::move(rpc));
}

// A host object of the message's class; null for a message of another layer.
inline Platform::ScriptValue ScriptValueOf(Network::NetworkMessage& m) {
  if (RPC::LuaRPC* lua = m.Get<RPC::LuaRPC>())
    return Platform::ScriptValue(Platform::MakeScriptHostObject(std::make_shared<RPC::LuaRPC>(std::move(*lua))));
  if (auto* engine = m.Get<std::shared_ptr<RPC::IEngineRpcGas2Gac>>()) {
    if (auto ping = std::dynamic_pointer_cast<RPC::CGas2GacOC_Test_Ping>(*engine))
      return Platform::ScriptValue(Platform::MakeScriptHostObject(std::move(ping)));
    return Platform::ScriptValue(Platform::MakeScriptHostObject(*engine));
  }
  return Platform::ScriptValue(nullptr);
}

}  // namespace GameApp::Engine
