#include "network/rpc/CLuaUnpackInfoTable.h"

#include <gtest/gtest.h>

#include "network/net/testing/LogCapture.h"
#include "network/rpc/RPCConnection.h"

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
  EXPECT_EQ(table.GetUnPackInfo(999).m_szArgFormat, "U");
}

TEST(CLuaUnpackInfoTable, ProblemsAreLoggedAndStoredAnyway) {
  Network::Testing::LogCapture log;
  CLuaUnpackInfoTable table;
  table.AddUnPackFunc(10000, "Tab", "Big", std::string("i"));
  EXPECT_TRUE(log.Has("The field Tab:Big funid than 10000"));
  EXPECT_EQ(table.GetUnPackInfo(10000).m_szFuncName, "Big");
  table.AddUnPackFunc(9999, "Tab", "Many", std::string(200, 'i'));
  EXPECT_TRUE(log.Has("The field Tab:Many has too many arguments"));
  EXPECT_EQ(table.GetUnPackInfo(9999).m_nArgs, 200);
  log.Clear();
  table.AddUnPackFunc(9998, "Tab", "Fine", std::string(199, 'i'));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(CLuaUnpackInfoTable, AFormatWithADigitOrNoFormatIsRefused) {
  CLuaUnpackInfoTable table;
  EXPECT_THROW(table.AddUnPackFunc(150, "T", "F", std::string("i2")), std::invalid_argument);
  EXPECT_THROW(table.AddUnPackFunc(150, "T", "F", std::nullopt), std::invalid_argument);
  EXPECT_EQ(table.GetUnPackInfo(150).m_szArgFormat, "U");
}

TEST(CLuaUnpackInfoTable, ANegativeIdIsStoredButNeverFound) {
  CLuaUnpackInfoTable table;
  table.AddUnPackFunc(-1, "T", "F", std::string("i"));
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
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"****Cannot ResetUnPackFunc:151", "****Cannot ResetUnPackFunc:-1"}));
}

TEST(CLuaUnpackInfoTable, TheIdLimitFollowsMaxRpcId) {
  Network::Testing::LogCapture log;
  RPCConnection::MAX_RPCID = 20000;
  CLuaUnpackInfoTable table;
  table.AddUnPackFunc(15000, "T", "F", std::string("i"));
  table.ResetUnPackFunc(15000);
  RPCConnection::MAX_RPCID = 10000;
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace GameApp::Engine::RPC
