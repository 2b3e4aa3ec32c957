/*
 * Covers registration, lookup and the lifetime of replaced entries. The single-threaded tests
 * compare returned copies and captured log lines; the later ones measure allocations, hold a read
 * scope across a replacement, and run lookups against a registering thread. The id limit is a
 * static shared by the whole process, so the expected messages depend on it being 10000 except
 * where a test changes it.
 */
#include "network/rpc/CLuaUnpackInfoTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "network/net/testing/LogCapture.h"
#include "network/rpc/RPCConnection.h"
#include "platform/engine/testing/AllocationCounter.h"

namespace GameApp::Engine::RPC {
namespace {

TEST(CLuaUnpackInfoTable, RegistrationReplacesAndLookupFallsBackToTheDefault) {
  Network::Testing::LogCapture log;
  CLuaUnpackInfoTable table;
  table.AddUnPackFunc(150, "T", "First", std::string("i"));
  table.AddUnPackFunc(150, "T", "Second", std::string("ab c"));
  LuaUnPackInfo e = table.GetUnPackInfo(150);
  EXPECT_EQ(e.m_szFuncName, "Second");
  EXPECT_EQ(e.m_szArgFormat, "ab c");
  // The count is the format's length, so the space in "ab c" makes it 4.
  EXPECT_EQ(e.m_nArgs, 4);  // separators count
  EXPECT_EQ(e.m_nFuncId, 150);
  EXPECT_EQ(e.m_nCount, 0);
  LuaUnPackInfo d = table.GetUnPackInfo(151);
  EXPECT_EQ(d.m_szArgFormat, "U");
  EXPECT_EQ(d.m_nArgs, 1);
  EXPECT_EQ(d.m_nFuncId, 0);
  table.AddUnPackFunc(160, "T", "Empty", std::string(""));
  EXPECT_EQ(table.GetUnPackInfo(160).m_nArgs, 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(CLuaUnpackInfoTable, ScriptsGetCopies) {
  CLuaUnpackInfoTable table;
  table.AddUnPackFunc(150, "T", "F", std::string("i"));
  LuaUnPackInfo copy = table.GetUnPackInfo(150);
  copy.m_szArgFormat = "s";
  EXPECT_EQ(table.GetUnPackInfo(150).m_szArgFormat, "i");
  LuaUnPackInfo def = table.CustomPackInfo();
  def.m_szArgFormat = "i";
  // Id 999 is unregistered, so this reads the default entry again and shows that editing the copy
  // left it alone.
  EXPECT_EQ(table.GetUnPackInfo(999).m_szArgFormat, "U");
}

TEST(CLuaUnpackInfoTable, ProblemsAreLoggedAndStoredAnyway) {
  Network::Testing::LogCapture log;
  CLuaUnpackInfoTable table;
  // The limit is exclusive: 10000 itself is logged, while 9999 below is not.
  table.AddUnPackFunc(10000, "Tab", "Big", std::string("i"));
  EXPECT_TRUE(log.Has("The field Tab:Big funid than 10000"));
  EXPECT_EQ(table.GetUnPackInfo(10000).m_szFuncName, "Big");
  table.AddUnPackFunc(9999, "Tab", "Many", std::string(200, 'i'));
  EXPECT_TRUE(log.Has("The field Tab:Many has too many arguments"));
  EXPECT_EQ(table.GetUnPackInfo(9999).m_nArgs, 200);
  log.Clear();
  // 199 is the longest format that passes without a log line.
  table.AddUnPackFunc(9998, "Tab", "Fine", std::string(199, 'i'));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(CLuaUnpackInfoTable, AFormatWithADigitOrNoFormatIsRefused) {
  CLuaUnpackInfoTable table;
  EXPECT_THROW(table.AddUnPackFunc(150, "T", "F", std::string("i2")), std::invalid_argument);
  EXPECT_THROW(table.AddUnPackFunc(150, "T", "F", std::nullopt), std::invalid_argument);
  // Getting the default back shows that neither refused call left an entry behind.
  EXPECT_EQ(table.GetUnPackInfo(150).m_szArgFormat, "U");
}

TEST(CLuaUnpackInfoTable, ANegativeIdIsStoredButNeverFound) {
  CLuaUnpackInfoTable table;
  table.AddUnPackFunc(-1, "T", "F", std::string("i"));
  // 0xFFFF has the same 16 bits as -1, but the lookup reads it as 65535, beyond the slots.
  EXPECT_EQ(table.GetUnPackInfo(0xFFFF).m_szArgFormat, "U");
}

TEST(CLuaUnpackInfoTable, ResetChecksTheIdAndChangesNothing) {
  Network::Testing::LogCapture log;
  CLuaUnpackInfoTable table;
  table.AddUnPackFunc(150, "T", "F", std::string("i"));
  table.ResetUnPackFunc(150);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(table.GetUnPackInfo(150).m_szArgFormat, "i");
  table.ResetUnPackFunc(151);
  table.ResetUnPackFunc(-1);
  // Comparing the full list also proves that the successful reset of 150 added no line.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"****Cannot ResetUnPackFunc:151", "****Cannot ResetUnPackFunc:-1"}));
}

// Registering an id copies nothing of what is already registered: the allocations per id stay the same
// however many ids the table holds (the table used to copy itself for every id).
TEST(CLuaUnpackInfoTable, RegistrationCostDoesNotGrowWithTheTable) {
  CLuaUnpackInfoTable table;
  auto allocationsFor = [&](int from, int count) {
    const long before = static_cast<long>(Platform::Testing::AllocationsOnThisThread());
    for (int id = from; id < from + count; ++id) table.AddUnPackFunc(static_cast<int16_t>(id), "T", "F", std::string("i"));
    return static_cast<long>(Platform::Testing::AllocationsOnThisThread()) - before;
  };
  // Ids 100 to 599 fall in pages 0 to 2, so this first figure includes making three pages.
  const long first = allocationsFor(100, 500);
  allocationsFor(600, 3000);
  const long later = allocationsFor(3600, 500);
  // The factor of two leaves room for uneven costs, such as container growth, yet copying
  // thousands of entries per id would far exceed it.
  EXPECT_LE(later, first * 2) << "first 500 ids: " << first << " allocations, 500 ids at 3600: " << later;
}

// A reader keeps what it looked up while its scope is open; a replaced entry goes once no scope is open.
TEST(CLuaUnpackInfoTable, AReplacedEntryLivesUntilTheReadersAreDone) {
  CLuaUnpackInfoTable table;
  table.AddUnPackFunc(150, "T", "Old", std::string("i"));
  // A weak pointer watches the entry without keeping it alive; the shared pointer returned by the
  // lookup is gone after this statement.
  std::weak_ptr<const LuaUnPackInfo> old = table.FindUnPackInfo(150);
  {
    CLuaUnpackInfoTable::ReadScope scope(table);
    const LuaUnPackInfo& seen = scope.Find(150);
    // The open scope holds the reader count at 1, so the old entry is retired but not released.
    table.AddUnPackFunc(150, "T", "New", std::string("h"));
    EXPECT_FALSE(old.expired());
    EXPECT_EQ(seen.m_szFuncName, "Old");
    EXPECT_EQ(scope.Find(150).m_szFuncName, "New");
    EXPECT_EQ(scope.Find(151).m_szArgFormat, "U");
    EXPECT_EQ(scope.Find(0xFFFF).m_szArgFormat, "U");
  }
  // Closing the scope frees nothing by itself. Registering any id, here an unrelated one, finds
  // the count at zero and releases the retired entry.
  table.AddUnPackFunc(151, "T", "Other", std::string("i"));
  EXPECT_TRUE(old.expired());
}

// The parser's lock-free lookups race with registration on another thread (run under TSan too).
TEST(CLuaUnpackInfoTable, LookupsWhileRegistering) {
  CLuaUnpackInfoTable table;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done.load()) {
      // A new scope for each pass lets the count drop to zero in between, giving the other thread
      // chances to release entries during the race.
      CLuaUnpackInfoTable::ReadScope scope(table);
      // These ids span pages 0 and 1, so page creation can race with the lookups too.
      for (uint16_t id = 100; id < 400; ++id) {
        const std::string& f = scope.Find(id).m_szArgFormat;
        // "U" is valid here because the reader may reach an id before its first registration.
        ASSERT_TRUE(f == "U" || f == "i" || f == "hh");
      }
    }
  });
  // Even rounds store "hh" and odd rounds "i", so from the second round on every call replaces an
  // entry.
  for (int round = 0; round < 20; ++round)
    for (int id = 100; id < 400; ++id)
      table.AddUnPackFunc(static_cast<int16_t>(id), "T", "F", std::string(round % 2 ? "i" : "hh"));
  done = true;
  reader.join();
}

TEST(CLuaUnpackInfoTable, TheIdLimitFollowsMaxRpcId) {
  Network::Testing::LogCapture log;
  // The table reads the limit at each call, so 15000 passes both the registration and the reset
  // without a log line.
  RPCConnection::MAX_RPCID = 20000;
  CLuaUnpackInfoTable table;
  table.AddUnPackFunc(15000, "T", "F", std::string("i"));
  table.ResetUnPackFunc(15000);
  // Restores the value that the other tests' expected messages rely on.
  RPCConnection::MAX_RPCID = 10000;
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace GameApp::Engine::RPC
