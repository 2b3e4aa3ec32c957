/*
 * Keeps each registered format in two places: a map that owns the entries, and paged slots of raw
 * pointers that readers follow without a lock. Registration checks the format, stores the new
 * entry in the map, publishes its pointer, and only then retires the old one. Retired entries are
 * released by a later or the same registration, when the reader count is zero.
 */
#include "network/rpc/CLuaUnpackInfoTable.h"

#include <stdexcept>
#include <string>

#include "network/rpc/RPCConnection.h"
#include "platform/engine/Log.h"

namespace GameApp::Engine::RPC {

CLuaUnpackInfoTable::CLuaUnpackInfoTable() {
  auto def = std::make_shared<LuaUnPackInfo>();
  def->m_szArgFormat = "U";
  def->m_nArgs = 1;
  m_CustomPackInfo = std::move(def);
}

CLuaUnpackInfoTable::~CLuaUnpackInfoTable() = default;

int CLuaUnpackInfoTable::CalcUnapckArgCount(std::string_view lpszArgFormat) {
  return static_cast<int>(lpszArgFormat.size());
}

void CLuaUnpackInfoTable::AddUnPackFunc(int16_t nFuncId, std::string_view lpszTableName, std::string_view lpszFuncName,
                                        const std::optional<std::string>& lpszArgFormat) {
  // Both refusals come before any change to the table, so an earlier entry of the id survives a
  // throw.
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
  // An empty format skips this block and keeps the argument count of 0 from the field's
  // initializer.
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
  // The raw pointer is taken now because entry is moved into the map before the slot is written.
  const LuaUnPackInfo* published = entry.get();
  Entry& owner = m_vUnPackInfos[static_cast<int>(nFuncId)];
  // Holds the old entry alive: until the slot store below, readers can still load its pointer.
  Entry replaced = std::move(owner);
  owner = std::move(entry);
  if (nFuncId >= 0) {
    // The high bits choose the page and the low eight the slot: id 1000 is page 3, slot 232.
    const int page = nFuncId >> kPageBits;
    Page* p = m_Pages[page].load(std::memory_order_relaxed);
    if (!p) {
      m_OwnedPages.push_back(std::make_unique<Page>());
      p = m_OwnedPages.back().get();
      // Pairs with the acquire load in Find, so a reader that sees the page also sees its slots
      // initialized to null.
      m_Pages[page].store(p, std::memory_order_release);
    }
    // This store is sequentially consistent, as are the slot load, the reader count's increment
    // and its check below. A weaker order could let a reader be missed by the check and still load
    // the old pointer.
    p->slots[nFuncId & (kPageSize - 1)].store(published);
  }
  if (replaced) m_Retired.push_back(std::move(replaced));
  // A reader that opens its scope after this load sees the new entry, so the replaced ones are free to
  // go when no scope is open now.
  if (!m_Retired.empty() && m_Readers.load() == 0) m_Retired.clear();
}

const LuaUnPackInfo& CLuaUnpackInfoTable::ReadScope::Find(uint16_t nFuncId) const {
  // The bound also protects the page array: 32768 >> 8 is 128, one past the last page.
  if (nFuncId < 32768) {
    if (Page* p = m_Table.m_Pages[nFuncId >> kPageBits].load(std::memory_order_acquire))
      if (const LuaUnPackInfo* e = p->slots[nFuncId & (kPageSize - 1)].load()) return *e;
  }
  return *m_Table.m_CustomPackInfo;
}

CLuaUnpackInfoTable::Entry CLuaUnpackInfoTable::FindUnPackInfo(uint16_t nFuncId) const {
  // The lookup takes the id as unsigned: an entry stored under a negative id is never found.
  if (nFuncId >= 32768) return m_CustomPackInfo;
  auto it = m_vUnPackInfos.find(static_cast<int>(nFuncId));
  return it == m_vUnPackInfos.end() ? m_CustomPackInfo : it->second;
}

void CLuaUnpackInfoTable::ResetUnPackFunc(int16_t nFuncId) const {
  const int maxId = RPCConnection::MAX_RPCID.load(std::memory_order_relaxed);
  if (nFuncId < 0 || nFuncId >= maxId || m_vUnPackInfos.find(static_cast<int>(nFuncId)) == m_vUnPackInfos.end())
    Platform::Log::Error("****Cannot ResetUnPackFunc:" + std::to_string(nFuncId));
}

}  // namespace GameApp::Engine::RPC
