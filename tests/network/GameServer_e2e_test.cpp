// The client's RPC layer against the sample game server program (its own, independent wire codec).
#include <fcntl.h>
#include <gtest/gtest.h>

#include "examples/gameserver/ServerProcess.h"
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "network/CAppClient.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/testing/LoopbackPeer.h"
#include "network/rpc/CRPC.h"
#include "network/rpc/RPCConnection.h"

extern char** environ;

namespace GameApp::Engine::RPC {
namespace {

using Network::Testing::PumpUntil;
using Platform::ScriptArray;
using Platform::ScriptValue;

// Runs gamehost_gameserver and reads the port from its first output line.
class ServerProcess : public GameServerTesting::ServerProcess {
 public:
  ServerProcess(int key, const std::string& log)
      : GameServerTesting::ServerProcess(GAMESERVER_PATH, GAMESERVER_TABLE, key, log) {}
};

// A file that cannot be opened gives an empty string, so the searches in the log then fail with
// empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Received {
  uint16_t id;
  ScriptArray values;
};

struct GameServerTest : ::testing::Test {
  // The process id keeps test processes that run at the same time from writing to one log.
  std::string log = ::testing::TempDir() + "gameserver_" + std::to_string(::getpid()) + ".log";
  RPCConnection conn;
  std::vector<Received> got;
  bool connected = false;

  void SetUp() override {
    CAppClient::IsRunning = true;
    Network::NetworkMgr_NetworkThread::Inst().Start();
    // These are the ids the server is expected to send. 201 is missing on purpose: the client
    // sends it, and the answer comes back under 301.
    conn.AddUnPackFunc(100, "Login", "HandShakeOk", std::string("i"));
    conn.AddUnPackFunc(200, "Game", "Echo", std::string("ihs"));
    conn.AddUnPackFunc(301, "Login", "Welcome", std::string("iS"));
    conn.AddOnConnected([this](RPCConnection&) { connected = true; });
    conn.AddLuaDispatchRpc([this](uint16_t id, const ScriptArray* datas) {
      // The values are copied, so the checks do not depend on how long the passed array lives; a
      // null pointer is kept as an empty array.
      got.push_back({id, datas ? *datas : ScriptArray{}});
    });
  }
  void TearDown() override {
    // The callbacks registered in SetUp capture this fixture, so the connection is shut down while
    // its members still exist.
    conn.Shutdown();
    CAppClient::IsRunning = false;
    Network::NetworkMgr_NetworkThread::Inst().Clear();
    std::remove(log.c_str());
  }
  void Send(uint16_t id, const char* format, std::vector<ScriptValue> values) {
    RPCParamesList list;
    for (auto& v : values) list.Add(v);
    CRPC::l_pack(id, std::string(format), &conn, &list);
  }
  // Plays one whole session: handshake, echo, login and ping, checked first in the decoded answers
  // and then in the server's log. The handshake brings the key back, and its sign decides the
  // mode: 7 must switch encryption on, -1 must leave it off. A failed ASSERT leaves this function
  // but not its caller, so it should stay the last call of a test.
  void Exchange(int key) {
    ServerProcess server(key, log);
    ASSERT_NE(server.Port(), 0);
    conn.Connect("127.0.0.1", server.Port());
    // The connected callback alone is not enough: the key is checked next, and it arrives with
    // message 100.
    ASSERT_TRUE(PumpUntil([&] { return connected && !got.empty(); }));
    EXPECT_EQ(got[0].id, 100);
    EXPECT_EQ(got[0].values, (ScriptArray{int32_t(key)}));
    EXPECT_EQ(conn.IsEncryptEnabled(), key >= 0);
    conn.DropSend(false);

    Send(200, "ihs", {5, -6, "\xE4\xBD\xA0"});
    Send(201, "S", {"bob"});
    // The handler is in place before the ping goes out, so a quick answer cannot be missed.
    std::shared_ptr<IEngineRpcGas2Gac> pong;
    conn.RegisterEngineRPC(EEngineGas2GacRpcId::eGas2GacOCI_Test_Ping,
                           [&](const std::shared_ptr<IEngineRpcGas2Gac>& m) { pong = m; });
    CGac2GasOC_Test_Ping ping;
    ping.uqbGlobalID = 258;
    ping.uqbTimeStamp_c = 77;
    conn.SendEngineRPC(ping);
    // Three messages means the handshake, the echo and the welcome. The pong is counted apart
    // because it arrives through its own handler and never enters got.
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 3 && pong; }));
    EXPECT_EQ(got[1].id, 200);
    EXPECT_EQ(got[1].values, (ScriptArray{int32_t(5), int32_t(-6), "\xE4\xBD\xA0"}));
    EXPECT_EQ(got[2].id, 301);
    EXPECT_EQ(got[2].values, (ScriptArray{int32_t(0), "welcome"}));
    auto* reply = dynamic_cast<CGas2GacOC_Test_Ping*>(pong.get());
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->uqbGlobalID, 258u);
    EXPECT_EQ(reply->uqbTimeStamp_c, 77u);

    // The server is still running here, so this relies on its log lines being written by the time
    // its answers arrive.
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("rpc 200 Echo ihs [5,-6,\"\xE4\xBD\xA0\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("rpc 201 Login S [\"bob\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("ping {\"uqbGlobalID\":258,\"uqbTimeStamp_c\":77"), std::string::npos) << text;
  }
};

TEST_F(GameServerTest, ScrambledSessionWithEchoAnswerAndPing) { Exchange(7); }

TEST_F(GameServerTest, PlainSessionWithANegativeKey) { Exchange(-1); }

}  // namespace
}  // namespace GameApp::Engine::RPC
