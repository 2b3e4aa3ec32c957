#include "network/rpc/EngineRpc.h"

#include <exception>
#include <string>

#include "network/common/ZeltConvert.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::RPC {

Common::CBufferPtr CGac2GasOC_Test_Ping::Pack() {
  rpcHeader.m_uRpcId = static_cast<uint16_t>(EEngineGac2GasRpcId::eGac2GasOCI_Test_Ping);
  if (!rpcHeader.ChecksumCorrect()) return nullptr;
  Common::CBufferPtr buffer = Common::CBufferMgr::Inst().CreateBuffer();
  // The id and uqbGlobalID go through the shared scratch array, which scripts can read afterwards; the
  // time stamps are written directly.
  std::optional<Platform::ScriptBytes> scratch = EngineRpcFactory::m_pubBytes;
  Common::ZeltConvert::GetBytes(scratch, rpcHeader.m_uRpcId);
  buffer->Write(*scratch);
  Common::ZeltConvert::GetBytes(scratch, uqbGlobalID);
  buffer->Write(*scratch);
  EngineRpcFactory::m_pubBytes = std::move(*scratch);
  buffer->Write(uqbTimeStamp_s);
  buffer->Write(uqbTimeStamp_c);
  return buffer;
}

bool CGas2GacOC_Test_Ping::Unpack(const Platform::ScriptBytes& data, int32_t offset) {
  try {
    const std::optional<Platform::ScriptBytes> bytes(data);
    const int64_t at = static_cast<int64_t>(offset);
    // Positions past the int range are past any array: let the converter report them as such.
    auto pos = [&](int64_t add) { return static_cast<int32_t>(std::min<int64_t>(at + add, INT32_MAX)); };
    // Field by field: a read that fails keeps the fields read before it.
    uqbGlobalID = Common::ZeltConvert::ToUInt32(bytes, pos(2));
    uqbTimeStamp_s = Common::ZeltConvert::ToUInt64(bytes, pos(6));
    uqbTimeStamp_c = Common::ZeltConvert::ToUInt64(bytes, pos(14));
    return true;
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("**** exception in Unpack:") + e.what());
    return false;
  }
}

std::shared_ptr<IEngineRpcGas2Gac> EngineRpcFactory::CreateRpc(uint16_t rpcId) {
  if (rpcId != static_cast<uint16_t>(EEngineGas2GacRpcId::eGas2GacOCI_Test_Ping)) return nullptr;
  auto ping = std::make_shared<CGas2GacOC_Test_Ping>();
  ping->header = EngineRpcHeader(rpcId);
  return ping;
}

}  // namespace GameApp::Engine::RPC
