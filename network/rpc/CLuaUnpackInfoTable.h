#pragma once
// Argument formats by rpc id. Thread-compatible: a table has no lock of its own; a connection guards its
// receive table with its mutex. A stored entry is immutable (registering an id again stores a new one),
// so a reader on another thread may keep using an entry it looked up; scripts get copies.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

class CLuaUnpackInfoTable {
 public:
  using Entry = std::shared_ptr<const LuaUnPackInfo>;
  using Map = std::unordered_map<int, Entry>;

  CLuaUnpackInfoTable();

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

  // The shared entry of the id, or the default entry.
  Entry FindUnPackInfo(uint16_t nFuncId) const;
  // The registered entries as they stand now; registration replaces the map, never changes it, so the
  // snapshot can be read without the owner's lock.
  std::shared_ptr<const Map> Snapshot() const { return m_vUnPackInfos; }
  const Entry& DefaultEntry() const { return m_CustomPackInfo; }

 private:
  Entry m_CustomPackInfo;
  std::shared_ptr<const Map> m_vUnPackInfos;
};

}  // namespace GameApp::Engine::RPC
