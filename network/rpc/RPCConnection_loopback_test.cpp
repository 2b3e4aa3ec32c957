// RPCConnection end to end over loopback: the network thread, a test peer speaking the wire format.
#include <gtest/gtest.h>

#include "network/net/CAppClientState.h"
#include "network/common/RollingXorCipher.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/testing/LogCapture.h"
#include "network/net/testing/LoopbackPeer.h"
#include "network/net/testing/WireBytes.h"
#include "network/rpc/CRPC.h"
#include "network/rpc/RPCConnection.h"
#include "platform/engine/testing/ReservedPort.h"

namespace GameApp::Engine::RPC {
namespace {

using Network::Testing::Bytes;
using Network::Testing::Cat;
using Network::Testing::Le16;
using Network::Testing::Le32;
using Network::Testing::LogCapture;
using Network::Testing::LoopbackPeer;
using Network::Testing::PumpFor;
using Network::Testing::PumpUntil;
using Platform::ScriptArray;
using Platform::ScriptValue;

// The key is taken by reference and moves on with the bytes, so successive calls with one variable
// continue a single scrambled stream. Each direction needs its own variable.
Bytes Scrambled(Bytes b, uint8_t& key) {
  Common::RollingXorCipher::EncryptReference(b.data(), b.size(), key);
  return b;
}
Bytes Unscrambled(Bytes b, uint8_t& key) {
  Common::RollingXorCipher::DecryptReference(b.data(), b.size(), key);
  return b;
}

constexpr uint16_t kHandshake = 101;
constexpr uint16_t kPair = 200;  // format "ih"

// Holds a copy of the arguments, because the array the dispatch callback receives lives only as
// long as its message.
struct Received {
  uint16_t id;
  ScriptArray values;
};

// Runs a real connection against a peer on 127.0.0.1. Callbacks append to events and got while the
// test pumps the main thread, so an expectation about them needs a PumpUntil or PumpFor before it.
struct Loopback : ::testing::Test {
  LoopbackPeer peer;
  // Held by pointer so that TearDown can destroy the connection before it clears the network
  // thread.
  std::unique_ptr<RPCConnection> conn = std::make_unique<RPCConnection>();
  std::vector<std::string> events;
  std::vector<Received> got;

  void SetUp() override {
    // Set again for each test, since ARefusedConnectGivesOneConnectFailed lowers this static value
    // to 200.
    Network::NetworkMgr_NetworkThread::ConnectWaitMs = 2000;
    CAppClientState::IsRunning = true;
    Network::NetworkMgr_NetworkThread::Inst().Start();
    conn->AddUnPackFunc(kHandshake, "Login", "HandShakeOk", std::string("i"));
    conn->AddUnPackFunc(kPair, "Game", "Pair", std::string("ih"));
    conn->AddOnConnected([this](RPCConnection&) { events.push_back("connected"); });
    conn->AddOnConnectFailed([this](RPCConnection&) { events.push_back("connect failed"); });
    conn->AddOnDisconnected([this](RPCConnection&) { events.push_back("disconnected"); });
    conn->AddLuaDispatchRpc([this](uint16_t id, const ScriptArray* datas) {
      got.push_back({id, datas ? *datas : ScriptArray{}});
    });
  }
  void TearDown() override {
    conn.reset();
    CAppClientState::IsRunning = false;
    Network::NetworkMgr_NetworkThread::Inst().Clear();
  }
  // Waits for one more event than before the call rather than for a fixed count, so a test can use
  // it again to reconnect. It then lifts the send block that RPCConnection::Connect puts on.
  void Connect() {
    const size_t seen = events.size();
    conn->Connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(PumpUntil([&] { return events.size() > seen; }));
    ASSERT_EQ(events.back(), "connected");
    conn->DropSend(false);
  }
  void Pack(uint16_t id, const char* format, std::vector<ScriptValue> values) {
    RPCParamesList list;
    for (auto& v : values) list.Add(v);
    CRPC::l_pack(id, std::string(format), conn.get(), &list);
  }
  // Eight bytes: the id, a 4-byte and a 2-byte little-endian value. PairMsg(5, -6) is C8 00, 05 00
  // 00 00, FA FF.
  static Bytes PairMsg(int32_t a, int16_t b) { return Cat({Le16(kPair), Le32(a), Le16(static_cast<uint16_t>(b))}); }
};

TEST_F(Loopback, PackedMessagesGoOutByteExact) {
  Connect();
  Pack(300, "ih", {1, -2});
  // 300 is 0x012C, so the id goes out as 2C 01; then 1 in four bytes and -2 as FE FF.
  EXPECT_EQ(peer.Recv(8), (Bytes{0x2C, 0x01, 0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF}));
  EXPECT_EQ(conn->GetRemoteAddressPtr(), "127.0.0.1:" + std::to_string(peer.Port()));
  EXPECT_NE(conn->GetLocalAddressPtr(), "");
}

TEST_F(Loopback, TheHandshakeSwitchesBothDirectionsAndTheBytesBehindItAreParsedAtOnce) {
  Connect();
  // The handshake and a scrambled message in one segment; the peer then waits for an answer.
  uint8_t serverSend = 7;
  // Only the pair is scrambled. The handshake itself travels plain, because the switch takes
  // effect behind it.
  peer.Send(Cat({Le16(kHandshake), Le32(7), Scrambled(PairMsg(5, -6), serverSend)}));
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[0].id, kHandshake);
  EXPECT_EQ(got[0].values, (ScriptArray{int32_t(7)}));
  EXPECT_EQ(got[1].id, kPair);
  EXPECT_EQ(got[1].values, (ScriptArray{int32_t(5), int32_t(-6)}));
  EXPECT_TRUE(conn->IsEncryptEnabled());

  Pack(300, "i", {9});
  // The client's sending key also starts at 7 but moves separately from serverSend, which has
  // already run over the eight bytes of the first pair.
  uint8_t serverRecv = 7;
  EXPECT_EQ(Unscrambled(peer.Recv(6), serverRecv), (Bytes{0x2C, 0x01, 0x09, 0x00, 0x00, 0x00}));
  // Continues with the advanced serverSend; starting again from 7 would not match the client's
  // receiving key.
  peer.Send(Scrambled(PairMsg(1, 2), serverSend));
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 3; }));
  EXPECT_EQ(got[2].values, (ScriptArray{int32_t(1), int32_t(2)}));
}

TEST_F(Loopback, ANegativeHandshakeKeyLeavesTheStreamPlain) {
  Connect();
  // The pair behind the key -1 is sent unscrambled and must still decode, as must the plain reply
  // the client sends afterwards.
  peer.Send(Cat({Le16(kHandshake), Le32(-1), PairMsg(3, 4)}));
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));
  EXPECT_FALSE(conn->IsEncryptEnabled());
  Pack(300, "h", {1});
  EXPECT_EQ(peer.Recv(4), (Bytes{0x2C, 0x01, 0x01, 0x00}));
}

TEST_F(Loopback, AHandshakeKeyAbove255DropsTheConnectionAndItsMessages) {
  LogCapture log;
  Connect();
  // 256 is the first value above the key range. The valid pair in front of it is lost too, since
  // the failing parse hands over none of its messages.
  peer.Send(Cat({PairMsg(1, 1), Le16(kHandshake), Le32(256)}));
  ASSERT_TRUE(PumpUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events[1], "disconnected");
  EXPECT_EQ(log.Count("********* get error in TCPNetworkStream poll,errmsg:"), 1);
  // Pumps on after the disconnect so that a message delivered late would still be noticed.
  PumpFor(30);
  EXPECT_TRUE(got.empty());
}

TEST_F(Loopback, AReconnectIsScrambledByItsOwnHandshake) {
  Connect();
  peer.Send(Cat({Le16(kHandshake), Le32(7)}));
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 1; }));
  conn->Shutdown();
  // Shutdown closes the client's sending side, which the peer sees as end of stream. The peer can
  // still send, and the next step relies on that.
  EXPECT_TRUE(peer.WaitEof());
  // The forgotten stream's messages are not dispatched; its one lost-connection event still is.
  uint8_t oldKey = 7;
  peer.Send(Scrambled(PairMsg(8, 8), oldKey));
  peer.Close();
  ASSERT_TRUE(PumpUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events[1], "disconnected");

  Connect();
  EXPECT_FALSE(conn->IsEncryptEnabled());
  uint8_t serverSend = 9;
  peer.Send(Cat({Le16(kHandshake), Le32(9), Scrambled(PairMsg(2, 3), serverSend)}));
  // One message came from the first stream and two from the second; the pair (8, 8) sent to the
  // forgotten stream must not add a fourth.
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 3; }));
  EXPECT_EQ(got[1].values, (ScriptArray{int32_t(9)}));
  EXPECT_EQ(got[2].values, (ScriptArray{int32_t(2), int32_t(3)}));
  Pack(300, "C", {5});
  uint8_t serverRecv = 9;
  EXPECT_EQ(Unscrambled(peer.Recv(3), serverRecv), (Bytes{0x2C, 0x01, 0x05}));
  PumpFor(20);
  EXPECT_EQ(events, (std::vector<std::string>{"connected", "disconnected", "connected"}));
}

TEST_F(Loopback, TheEnginePingGoesOutAndItsReplyIsReadAcrossReads) {
  Connect();
  std::shared_ptr<IEngineRpcGas2Gac> reply;
  conn->RegisterEngineRPC(EEngineGas2GacRpcId::eGas2GacOCI_Test_Ping,
                          [&](const std::shared_ptr<IEngineRpcGas2Gac>& m) { reply = m; });
  CGac2GasOC_Test_Ping ping;
  ping.uqbGlobalID = 258;
  ping.uqbTimeStamp_c = 77;
  conn->SendEngineRPC(ping);
  // 22 bytes: a 2-byte id, the 4-byte uqbGlobalID and two 8-byte time stamps. 258 is 0x0102 and so
  // appears as 02 01 00 00.
  Bytes wire = peer.Recv(22);
  ASSERT_EQ(wire.size(), 22u);
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 6), (Bytes{0x01, 0x00, 0x02, 0x01, 0x00, 0x00}));
  // The request can be echoed as the reply because both use id 1 and the same layout. The cut
  // after 9 bytes falls inside the first time stamp, so no reply may be reported yet.
  peer.Send(Bytes(wire.begin(), wire.begin() + 9));
  PumpFor(20);
  EXPECT_EQ(reply, nullptr);
  peer.Send(Bytes(wire.begin() + 9, wire.end()));
  ASSERT_TRUE(PumpUntil([&] { return reply != nullptr; }));
  auto* p = dynamic_cast<CGas2GacOC_Test_Ping*>(reply.get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->uqbGlobalID, 258u);
  EXPECT_EQ(p->uqbTimeStamp_c, 77u);
}

TEST_F(Loopback, AnEngineIdWithoutAMessageTypeDropsTheConnectionOnce) {
  LogCapture log;
  Connect();
  // Four bytes are sent because the parser does not judge an engine id before that many have
  // arrived.
  peer.Send({0x02, 0x00, 0x00, 0x00});
  ASSERT_TRUE(PumpUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events[1], "disconnected");
  EXPECT_TRUE(log.Has("=========== Get wrong rpcid in engine :2"));
  PumpFor(30);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(Loopback, PauseAndResumeKeepArrivalOrder) {
  Connect();
  conn->SetPauseRpc(true);
  peer.Send(Cat({PairMsg(1, 0), PairMsg(2, 0), PairMsg(3, 0)}));
  // Gives the three messages time to arrive and be held. The fourth is sent after the resume and
  // must come out behind them.
  PumpFor(50);
  EXPECT_TRUE(got.empty());
  conn->SetPauseRpc(false);
  peer.Send(PairMsg(4, 0));
  ASSERT_TRUE(PumpUntil([&] { return got.size() == 4; }));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got[static_cast<size_t>(i)].values[0], ScriptValue(int32_t(i + 1)));
}

TEST_F(Loopback, ARefusedConnectGivesOneConnectFailed) {
  ::Platform::Testing::ReservedPort closed;  // refuses connects for the whole test
  const uint16_t closedPort = closed.Port();
  Network::NetworkMgr_NetworkThread::ConnectWaitMs = 200;
  conn->Connect("127.0.0.1", closedPort);
  ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
  PumpFor(30);
  EXPECT_EQ(events, (std::vector<std::string>{"connect failed"}));
  EXPECT_FALSE(conn->IsAlive());
  // Needed before the second attempt: the failed stream is no longer alive but is still stored,
  // and Connect does nothing while a stream is stored.
  conn->Shutdown();
  conn->Connect("127.0.0.1", peer.Port());
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(PumpUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events[1], "connected");
}

}  // namespace
}  // namespace GameApp::Engine::RPC
