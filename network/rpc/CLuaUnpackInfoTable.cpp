#include "network/rpc/CLuaUnpackInfoTable.h"

#include <stdexcept>
#include <string>

#include "network/rpc/RPCConnection.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::RPC {

CLuaUnpackInfoTable::CLuaUnpackInfoTable() : m_vUnPackInfos(std::make_shared<Map>()) {
  auto def = std::make_shared<LuaUnPackInfo>();
  def->m_szArgFormat = "U";
  def->m_nArgs = 1;
  m_CustomPackInfo = std::move(def);
}

int CLuaUnpackInfoTable::CalcUnapckArgCount(std::string_view lpszArgFormat) {
  return static_cast<int>(lpszArgFormat.size());
}

void CLuaUnpackInfoTable::AddUnPackFunc(int16_t nFuncId, std::string_view lpszTableName, std::string_view lpszFuncName,
                                        const std::optional<std::string>& lpszArgFormat) {
  if (!lpszArgFormat) throw std::invalid_argument("AddUnPackFunc: the argument format is absent");
  const std::string& format = *lpszArgFormat;
  for (char c : format) {
    if (c >= '0' && c <= '9')
      throw std::invalid_argument("AddUnPackFunc: the argument format \"" + format + "\" of " +
                                  std::string(lpszTableName) + ":" + std::string(lpszFuncName) + " holds a digit");
  }
  auto entry = std::make_shared<LuaUnPackInfo>();
  entry->m_szTableName = lpszTableName;
  entry->m_szFuncName = lpszFuncName;
  entry->m_szArgFormat = format;
  if (!format.empty()) {
    entry->m_nArgs = CalcUnapckArgCount(format);
    entry->m_nCount = 0;
    if (entry->m_nArgs >= 200)
      Platform::Log::Error("The field " + entry->m_szTableName + ":" + entry->m_szFuncName + " has too many arguments");
  }
  const int maxId = RPCConnection::MAX_RPCID.load(std::memory_order_relaxed);
  if (nFuncId >= maxId)
    Platform::Log::Error("The field " + entry->m_szTableName + ":" + entry->m_szFuncName + " funid than " +
                         std::to_string(maxId));
  entry->m_nFuncId = nFuncId;
  auto map = std::make_shared<Map>(*m_vUnPackInfos);
  (*map)[static_cast<int>(nFuncId)] = std::move(entry);
  m_vUnPackInfos = std::move(map);
}

CLuaUnpackInfoTable::Entry CLuaUnpackInfoTable::FindUnPackInfo(uint16_t nFuncId) const {
  auto it = m_vUnPackInfos->find(static_cast<int>(nFuncId));
  return it == m_vUnPackInfos->end() ? m_CustomPackInfo : it->second;
}

void CLuaUnpackInfoTable::ResetUnPackFunc(int16_t nFuncId) const {
  const int maxId = RPCConnection::MAX_RPCID.load(std::memory_order_relaxed);
  if (nFuncId < 0 || nFuncId >= maxId || m_vUnPackInfos->find(static_cast<int>(nFuncId)) == m_vUnPackInfos->end())
    Platform::Log::Error("****Cannot ResetUnPackFunc:" + std::to_string(nFuncId));
}

}  // namespace GameApp::Engine::RPC
