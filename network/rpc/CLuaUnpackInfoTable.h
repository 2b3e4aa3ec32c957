#pragma once
// Argument formats by rpc id. A table has no lock of its own: registration runs on one thread at a time
// (a connection guards its receive table with its mutex), lookups for the parser are lock-free (see
// below). A stored entry is immutable (registering an id again stores a new one); scripts get copies.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace GameApp::Engine::RPC {

// One registered format.
class LuaUnPackInfo {
 public:
  LuaUnPackInfo() = default;

  std::string m_szTableName;  // the scripts' rpc table name; log lines only
  std::string m_szFuncName;   // the rpc's name; the parser compares it with "HandShakeOk"
  std::string m_szArgFormat;  // the argument format
  int16_t m_nFuncId = 0;
  int32_t m_nArgs = 0;   // characters of the format (0 for an empty format)
  int32_t m_nCount = 0;  // 0 when registered; the host neither reads nor changes it
};

// Registration (and the main-thread lookups) run on one thread at a time, under the owner's lock for a
// connection's receive table. The stream parser looks formats up on the network thread without any
// lock: each id 0..32767 has a slot holding a pointer to its current entry (pages of slots made on first
// use, never freed before the table), read inside a ReadScope. An entry replaced by a later registration
// is freed once no ReadScope is open, so a reader may use what it looked up until its scope closes.
// Registering costs O(1): nothing is copied.
class CLuaUnpackInfoTable {
 public:
  using Entry = std::shared_ptr<const LuaUnPackInfo>;

  CLuaUnpackInfoTable();
  ~CLuaUnpackInfoTable();
  CLuaUnpackInfoTable(const CLuaUnpackInfoTable&) = delete;
  CLuaUnpackInfoTable& operator=(const CLuaUnpackInfoTable&) = delete;

  // The default entry (format "U", id 0, one argument): a copy.
  LuaUnPackInfo CustomPackInfo() const { return *m_CustomPackInfo; }

  // Registers a format, replacing an earlier entry of the id. Logs (and still stores) a format of 200
  // characters or more and an id at or above RPCConnection::MAX_RPCID. Throws std::invalid_argument,
  // storing nothing, for an absent format or one holding a decimal digit.
  void AddUnPackFunc(int16_t nFuncId, std::string_view lpszTableName, std::string_view lpszFuncName,
                     const std::optional<std::string>& lpszArgFormat);
  // A copy of the entry of the id, or of the default entry.
  LuaUnPackInfo GetUnPackInfo(uint16_t nFuncId) const { return *FindUnPackInfo(nFuncId); }
  // Checks the id and logs when it cannot be reset; changes nothing.
  void ResetUnPackFunc(int16_t nFuncId) const;
  static int CalcUnapckArgCount(std::string_view lpszArgFormat);

  // The shared entry of the id, or the default entry (the registering thread).
  Entry FindUnPackInfo(uint16_t nFuncId) const;
  const Entry& DefaultEntry() const { return m_CustomPackInfo; }

  // Any thread, lock-free: while a ReadScope of this table is open, Find gives entries that stay alive
  // until the scope closes.
  class ReadScope {
   public:
    explicit ReadScope(const CLuaUnpackInfoTable& table) : m_Table(table) { m_Table.m_Readers.fetch_add(1); }
    ~ReadScope() { m_Table.m_Readers.fetch_sub(1, std::memory_order_release); }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
    // The entry of the id, or the default entry.
    const LuaUnPackInfo& Find(uint16_t nFuncId) const;

   private:
    const CLuaUnpackInfoTable& m_Table;
  };

 private:
  static constexpr int kPageBits = 8;
  static constexpr int kPageSize = 1 << kPageBits;
  static constexpr int kPages = 32768 / kPageSize;  // ids 0..32767; a lookup never finds a negative id
  struct Page {
    std::atomic<const LuaUnPackInfo*> slots[kPageSize] = {};
  };

  Entry m_CustomPackInfo;
  std::atomic<Page*> m_Pages[kPages] = {};
  // Registering thread only: the owners of the current entries (negative ids included), the pages, and
  // the replaced entries waiting until no reader can hold them.
  std::unordered_map<int, Entry> m_vUnPackInfos;
  std::vector<std::unique_ptr<Page>> m_OwnedPages;
  std::vector<Entry> m_Retired;
  mutable std::atomic<int> m_Readers{0};
};

}  // namespace GameApp::Engine::RPC
