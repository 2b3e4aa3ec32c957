// The connection without a network thread: the stream parser over buffers, engine messages, dispatch.
#include "network/rpc/RPCConnection.h"
#include "network/rpc/RPCStreamParser_NetworkThread.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "network/net/CAppClientState.h"
#include "network/common/CBufferMgr.h"
#include "network/net/testing/LogCapture.h"
#include "network/net/testing/WireBytes.h"

namespace GameApp::Engine::RPC {
namespace {

using Network::NetworkMessage;
using Network::Testing::Bytes;
using Network::Testing::Cat;
using Network::Testing::Le16;
using Network::Testing::Le32;
using Network::Testing::LogCapture;
using Platform::ScriptArray;
using Platform::ScriptBytes;
using Platform::ScriptValue;

// Checks for room before writing. The ASSERT leaves only this helper, not the calling test. Empty
// input is skipped, as data() of an empty vector may be null.
void Feed(Common::CBuffer& b, const Bytes& bytes) {
  ASSERT_TRUE(b.CanWrite(static_cast<int32_t>(bytes.size())));
  if (!bytes.empty()) b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Records the scrambling switch the parser posts for its stream.
class FakeStream : public Network::INetworkStream {
 public:
  // Kept as int so the recorded keys compare directly with the int32_t keys the tests send.
  std::vector<int> ciphers;
  int32_t GetStreamId() const override { return 42; }
  // Send takes over the buffer, so the fake returns it to the pool as nothing else will.
  void Send(Common::CBufferPtr data) override { Common::CBufferMgr::Inst().ReleaseBuffer(data); }
  void Shutdown() override {}
  void CloseRecv() override {}
  void SetNetworkEncryptCipher(uint8_t cipher) override { ciphers.push_back(cipher); }
  void DropSend(bool) override {}
  bool IsSendClosed() const override { return false; }
  bool IsRecClosed() const override { return false; }
};

// The message must hold a LuaRPC, as the result of Get is dereferenced unchecked. The reference
// stays valid only as long as the message list it came from.
const LuaRPC& Lua(const NetworkMessage& m) { return *m.Get<LuaRPC>(); }

// Drives one parser over a hand-filled buffer. An absent result means the stream is to be dropped,
// while an empty list means that more bytes are needed.
struct Parser : ::testing::Test {
  RPCConnection conn;
  std::shared_ptr<FakeStream> stream = std::make_shared<FakeStream>();
  // Built from conn and stream, so it has to be declared after both.
  std::shared_ptr<RPCConnection::RPCStreamParser_NetworkThread> parser = conn.CreateStreamParser(stream);
  // Shared by all Parse calls of a test, so unread bytes stay in front of what the next Feed adds.
  Common::CBuffer buffer;
  LogCapture log;

  std::optional<Network::NetworkMessageList> Parse() { return parser->RPCParser(buffer); }
  // MAX_RPCID belongs to the whole process; a raised limit would leak into the following tests.
  void TearDown() override { RPCConnection::MAX_RPCID = 10000; }
};

TEST_F(Parser, IdsUpToMaxRpcIdAreAcceptedAndAboveDropTheStream) {
  // The id has no registered format and is read as \"U\", a 2-byte length and that many bytes.
  // Le16(0) is thus a complete empty body.
  Feed(buffer, Cat({Le16(10000), Le16(0)}));
  auto list = Parse();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(Lua((*list)[0]).id, 10000);
  Feed(buffer, Cat({Le16(10001), Le16(0)}));
  EXPECT_FALSE(Parse());
  EXPECT_TRUE(log.Has("=========== Get wrong rpcid big than max: 10001"));
}

TEST_F(Parser, ARaisedLimitAppliesFromTheNextParse) {
  RPCConnection::MAX_RPCID = 20000;
  // Both ids lie above the starting limit of 10000, so either one would drop the stream if the
  // raised value were not read.
  Feed(buffer, Cat({Le16(20000), Le16(0), Le16(15000), Le16(0)}));
  auto list = Parse();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 2u);
  Feed(buffer, Cat({Le16(20001), Le16(0)}));
  EXPECT_FALSE(Parse());
}

TEST_F(Parser, AnUnregisteredScriptIdIsOneUBlock) {
  // 0x96 is 150, then the length 3 and three bytes. The message's len is 2 + 2 + 3 = 7.
  Feed(buffer, {0x96, 0x00, 0x03, 0x00, 0x61, 0x62, 0x63});
  auto list = Parse();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  const LuaRPC& rpc = Lua((*list)[0]);
  EXPECT_EQ(rpc.id, 150);
  EXPECT_EQ(rpc.len, 7);
  EXPECT_EQ(*rpc.datas, (ScriptArray{ScriptBytes(Bytes{0x61, 0x62, 0x63})}));
  EXPECT_EQ(buffer.DataLength(), 0);
}

TEST_F(Parser, APartialBodyWaitsAndIsDecodedWholeLater) {
  conn.AddUnPackFunc(200, "T", "Pair", std::string("i, h"));
  const Bytes msg = Cat({Le16(200), Le32(-5), Le16(7)});
  // Five bytes are the id and three of the four bytes of the first value.
  Feed(buffer, Bytes(msg.begin(), msg.begin() + 5));
  auto list = Parse();
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
  // A partial message is not consumed, not even its id, so the later call decodes it from the
  // start.
  EXPECT_EQ(buffer.DataLength(), 5);
  Feed(buffer, Bytes(msg.begin() + 5, msg.end()));
  list = Parse();
  ASSERT_EQ(list->size(), 1u);
  // The array has one slot for each character of \"i, h\", which makes four. The two values fill
  // the first slots and the rest stay empty.
  EXPECT_EQ(*Lua((*list)[0]).datas, (ScriptArray{int32_t(-5), int32_t(7), ScriptValue(), ScriptValue()}));
  EXPECT_EQ(Lua((*list)[0]).len, 8);
}

TEST_F(Parser, AnEmptyFormatIsTheIdAlone) {
  conn.AddUnPackFunc(201, "T", "Bare", std::string(""));
  Feed(buffer, Cat({Le16(201), Le16(201)}));
  auto list = Parse();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_FALSE(Lua((*list)[0]).datas);
  // len is 0 although the two id bytes were consumed, so it cannot be used as the distance to the
  // next message here.
  EXPECT_EQ(Lua((*list)[0]).len, 0);
}

TEST_F(Parser, TheEnginePingWaitsForItsTwentyTwoBytesHoweverTheyAreSplit) {
  Bytes ping = {0x01, 0x00, 0x02, 0x01, 0x00, 0x00};
  for (int i = 0; i < 8; ++i) ping.push_back(static_cast<uint8_t>(0x10 + i));
  for (int i = 0; i < 8; ++i) ping.push_back(static_cast<uint8_t>(0x20 + i));
  // The cuts fall inside the id, just behind it within uqbGlobalID, at the four bytes an engine id
  // is judged on, and one byte before the end.
  for (size_t cut : {1u, 3u, 4u, 21u}) {
    SCOPED_TRACE(cut);
    Common::CBuffer b;
    Feed(b, Bytes(ping.begin(), ping.begin() + static_cast<long>(cut)));
    auto list = parser->RPCParser(b);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    Feed(b, Bytes(ping.begin() + static_cast<long>(cut), ping.end()));
    list = parser->RPCParser(b);
    ASSERT_EQ(list->size(), 1u);
    auto msg = *(*list)[0].Get<std::shared_ptr<IEngineRpcGas2Gac>>();
    ASSERT_EQ(msg->GetRpcId(), EEngineGas2GacRpcId::eGas2GacOCI_Test_Ping);
    auto* p = dynamic_cast<CGas2GacOC_Test_Ping*>(msg.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->uqbGlobalID, 258u);
    // The bytes 0x10 to 0x17 are little-endian, so the last one sent, 0x17, becomes the highest.
    EXPECT_EQ(p->uqbTimeStamp_s, 0x1716151413121110ull);
    EXPECT_EQ(p->uqbTimeStamp_c, 0x2726252423222120ull);
    EXPECT_EQ(b.DataLength(), 0);
  }
}

TEST_F(Parser, EngineIdsWithoutAMessageTypeDropTheStreamOnceFourBytesAreThere) {
  for (uint16_t id : {0, 2, 99}) {
    SCOPED_TRACE(id);
    Common::CBuffer b;
    // Three bytes hold the whole id, yet the parser still waits; the fourth byte brings the
    // refusal.
    Feed(b, Cat({Le16(id), {0}}));
    auto list = parser->RPCParser(b);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    Feed(b, {0});
    EXPECT_FALSE(parser->RPCParser(b));
    EXPECT_TRUE(log.Has("=========== Get wrong rpcid in engine :" + std::to_string(id)));
  }
}

TEST_F(Parser, AHandshakeKeySwitchesThisStreamAndStopsParsingBehindIt) {
  // Every key from 0 to 255 switches: 0 is a key like any other, not "off".
  for (int32_t key : {0, 7, 255}) {
    SCOPED_TRACE(key);
    // A new connection, stream and parser for each key, because a parser that has switched ignores
    // later handshakes.
    RPCConnection local;
    local.AddUnPackFunc(101, "T", "HandShakeOk", std::string("i"));
    local.AddUnPackFunc(200, "T", "Next", std::string("h"));
    auto s = std::make_shared<FakeStream>();
    auto p = local.CreateStreamParser(s);
    Common::CBuffer b;
    // The handshake takes six bytes; the four behind it are a complete message for id 200 that
    // must stay unread in this call.
    Feed(b, Cat({Le16(101), Le32(key), Le16(200), Le16(5)}));
    auto list = p->RPCParser(b);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(*Lua((*list)[0]).datas, (ScriptArray{key}));
    EXPECT_EQ(s->ciphers, (std::vector<int>{key}));
    EXPECT_EQ(b.DataLength(), 4);  // left for the stream to unscramble
    EXPECT_TRUE(p->EncryptEnabled());
    // A later "HandShakeOk" is an ordinary message.
    Feed(b, Cat({Le16(101), Le32(9)}));
    // The fake stream unscrambles nothing, so the four bytes left over are still plain. They and
    // the second handshake give the two messages.
    list = p->RPCParser(b);
    EXPECT_EQ(list->size(), 2u);
    EXPECT_EQ(s->ciphers, (std::vector<int>{key}));
  }
}

TEST_F(Parser, WithoutAStreamTheHandshakeSwitchesNothingAndIsTestedAgain) {
  conn.AddUnPackFunc(101, "T", "HandShakeOk", std::string("i"));
  auto loose = conn.CreateStreamParser(nullptr);
  // Each round uses a fresh buffer but the same parser. The second round again ends at the
  // handshake, which shows that the parser did not remember the first as done.
  for (int round = 0; round < 2; ++round) {
    Common::CBuffer b;
    Feed(b, Cat({Le16(101), Le32(7), Le16(150), Le16(0)}));
    auto list = loose->RPCParser(b);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u);  // the call still ends at the handshake
    EXPECT_FALSE(loose->EncryptEnabled());
  }
}

TEST_F(Parser, ANegativeHandshakeKeySwitchesNothing) {
  conn.AddUnPackFunc(101, "T", "HandShakeOk", std::string("i"));
  // Unlike a key in range, -1 does not end the call, so the message behind it is returned in the
  // same list.
  Feed(buffer, Cat({Le16(101), Le32(-1), Le16(150), Le16(0)}));
  auto list = Parse();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_TRUE(stream->ciphers.empty());
  EXPECT_FALSE(parser->EncryptEnabled());
}

TEST_F(Parser, TheHandshakeKeyIsTheFirstValueWhateverStandsBeforeIt) {
  // Separators and characters outside the format language read nothing, so "i" is still the first value.
  for (const char* format : {" i", ",i,h", "xi"}) {
    SCOPED_TRACE(format);
    RPCConnection local;
    local.AddUnPackFunc(101, "T", "HandShakeOk", std::string(format));
    auto s = std::make_shared<FakeStream>();
    auto p = local.CreateStreamParser(s);
    Common::CBuffer b;
    // With \",i,h\" the 3 belongs to the handshake. With the other two formats it stands where the
    // next id would be, and id 3 would drop the stream, so a present list also shows that parsing
    // stopped.
    Feed(b, Cat({Le16(101), Le32(7), Le16(3), Le16(150)}));
    auto list = p->RPCParser(b);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u);
    EXPECT_EQ(s->ciphers, (std::vector<int>{7}));
  }
}

// Covers a key above 255, a first value read as \"h\" though 7 itself is in range, formats that
// yield no value, and a string. Each must throw rather than leave the stream plain.
TEST_F(Parser, ABadHandshakeBreaksTheStream) {
  struct Case {
    const char* format;
    Bytes body;
  } cases[] = {{"i", Le32(256)}, {"h", Le16(7)}, {"x,h", Le16(7)}, {"", {}}, {" ", {}}, {"s", {0x00}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    RPCConnection local;
    local.AddUnPackFunc(101, "T", "HandShakeOk", std::string(c.format));
    auto p = local.CreateStreamParser(stream);
    Common::CBuffer b;
    // An ordinary message comes first, so the throw has to come through even when the call has
    // already decoded something.
    Feed(b, Cat({Le16(150), Le16(0), Le16(101), c.body}));
    EXPECT_ANY_THROW(p->RPCParser(b));
  }
  // The stream is shared by all cases, so this one check covers them together.
  EXPECT_TRUE(stream->ciphers.empty());
}

// Both parsers use the formats of the same connection, yet each posts its own key to its own
// stream: 7 to the first, 9 to the second.
TEST_F(Parser, EachStreamHasItsOwnHandshake) {
  conn.AddUnPackFunc(101, "T", "HandShakeOk", std::string("i"));
  auto second = std::make_shared<FakeStream>();
  auto other = conn.CreateStreamParser(second);
  Feed(buffer, Cat({Le16(101), Le32(7)}));
  Parse();
  Common::CBuffer b;
  Feed(b, Cat({Le16(101), Le32(9)}));
  other->RPCParser(b);
  EXPECT_EQ(stream->ciphers, (std::vector<int>{7}));
  EXPECT_EQ(second->ciphers, (std::vector<int>{9}));
}

TEST(EngineRpc, PingPacksItsLayout) {
  CGac2GasOC_Test_Ping ping;
  ping.uqbGlobalID = 258;
  ping.uqbTimeStamp_s = 0x0102030405060708ull;
  ping.uqbTimeStamp_c = 9;
  auto b = ping.Pack();
  ASSERT_EQ(b->DataLength(), 22);
  // Bytes 0 to 1 are the id, 2 to 5 uqbGlobalID, 6 to 13 uqbTimeStamp_s and 14 to 21
  // uqbTimeStamp_c, each little-endian.
  Bytes bytes(b->ReadPtr(), b->ReadPtr() + 22);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 14),
            (Bytes{0x01, 0x00, 0x02, 0x01, 0x00, 0x00, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(bytes[14], 9);
  EXPECT_EQ(EngineRpcFactory::m_pubBytes, ScriptBytes(Bytes{0x02, 0x01, 0x00, 0x00}));  // the scratch holds the id
  EXPECT_FALSE(ping.IsUseEnetUnreliable());
  EXPECT_EQ(ping.GetPayloadSize(), 0);
  // Pack hands the buffer to its caller, and here no SendData call takes it over.
  Common::CBufferMgr::Inst().ReleaseBuffer(b);
}

TEST(EngineRpc, FactoryAndShortUnpack) {
  EXPECT_EQ(EngineRpcFactory::CreateRpc(2), nullptr);
  auto msg = EngineRpcFactory::CreateRpc(1);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->GetRpcId(), EEngineGas2GacRpcId::eGas2GacOCI_Test_Ping);
  EXPECT_EQ(msg->Length(), 22);
  LogCapture log;
  // The last field needs bytes 14 to 21 but the input ends at 19, so the first two fields are read
  // and the third fails.
  Bytes shortPing(20);
  shortPing[2] = 5;
  shortPing[6] = 6;
  EXPECT_FALSE(msg->Unpack(ScriptBytes(shortPing), 0));
  EXPECT_EQ(log.Count("**** exception in Unpack:"), 1);
  // The fields read before the failing one keep their values.
  auto& ping = static_cast<CGas2GacOC_Test_Ping&>(*msg);
  EXPECT_EQ(ping.uqbGlobalID, 5u);
  EXPECT_EQ(ping.uqbTimeStamp_s, 6u);
  EXPECT_EQ(ping.uqbTimeStamp_c, 0u);
  // 25 bytes from offset 3 leave exactly the 22 that the message needs, so the end check has to
  // count from the offset.
  EXPECT_TRUE(msg->Unpack(ScriptBytes(Bytes(25)), 3));
}

// Feeds messages straight into Dispatch, without parser or stream, and records the ids in the
// order the handler sees them.
struct Dispatching : ::testing::Test {
  RPCConnection conn;
  std::vector<uint16_t> got;
  void SetUp() override {
    conn.AddLuaDispatchRpc([this](uint16_t id, const ScriptArray*) { got.push_back(id); });
  }
  // datas is left unset, so the handler receives a null array pointer. The LuaRPC converts to a
  // NetworkMessage on return.
  static NetworkMessage Msg(uint16_t id) {
    LuaRPC rpc;
    rpc.id = id;
    return rpc;
  }
};

TEST_F(Dispatching, PauseHoldsMessagesAndResumeDeliversThemInOrder) {
  conn.SetPauseRpc(true);
  // While paused, Dispatch stores the messages; nothing reaches the handler before
  // SetPauseRpc(false).
  for (uint16_t id : {101, 102, 103}) conn.Dispatch(Msg(id));
  EXPECT_TRUE(got.empty());
  conn.SetPauseRpc(false);
  conn.Dispatch(Msg(104));
  EXPECT_EQ(got, (std::vector<uint16_t>{101, 102, 103, 104}));
}

TEST_F(Dispatching, PausingAgainDeliversWhatWasHeldAndHoldsNewMessages) {
  conn.SetPauseRpc(true);
  conn.Dispatch(Msg(101));
  // Pausing twice is not a no-op: 101 is delivered here, while 102 goes into the emptied list and
  // waits for the resume.
  conn.SetPauseRpc(true);
  conn.Dispatch(Msg(102));
  EXPECT_EQ(got, (std::vector<uint16_t>{101}));
  conn.SetPauseRpc(false);
  EXPECT_EQ(got, (std::vector<uint16_t>{101, 102}));
}

TEST_F(Dispatching, AThrowingHandlerLosesNoHeldMessage) {
  RPCConnection c;
  std::vector<uint16_t> seen;
  c.AddLuaDispatchRpc([&](uint16_t id, const ScriptArray*) {
    seen.push_back(id);
    // Throws after recording the id, so a second delivery of 102 would show up in seen.
    if (id == 102) throw std::runtime_error("script error");
  });
  c.SetPauseRpc(true);
  for (uint16_t id : {101, 102, 103}) c.Dispatch(Msg(id));
  EXPECT_THROW(c.SetPauseRpc(false), std::runtime_error);
  // 102 counts as delivered in spite of its exception, and 103 was put back. This second call
  // therefore delivers 103 alone.
  c.SetPauseRpc(false);
  EXPECT_EQ(seen, (std::vector<uint16_t>{101, 102, 103}));
}

TEST_F(Dispatching, EngineMessagesReachOnlyARegisteredHandler) {
  // Dispatched before a handler exists and dropped, which is why the sum below is 22 and not 44.
  conn.Dispatch(NetworkMessage(EngineRpcFactory::CreateRpc(1)));
  int engine = 0;
  conn.RegisterEngineRPC(EEngineGas2GacRpcId::eGas2GacOCI_Test_Ping,
                         [&](const std::shared_ptr<IEngineRpcGas2Gac>& m) { engine += m->Length(); });
  conn.Dispatch(NetworkMessage(EngineRpcFactory::CreateRpc(1)));
  EXPECT_EQ(engine, 22);
  EXPECT_TRUE(got.empty());
}

TEST(HandlerListTest, RemoveTakesOutTheLastEqualHandlerAndAssignmentReplaces) {
  HandlerList<int> list;
  std::vector<std::string> calls;
  // Only the addresses serve as keys; the values are not read.
  int keyA = 0, keyB = 0;
  list.Add([&](int) { calls.push_back("a1"); }, &keyA);
  list.Add([&](int) { calls.push_back("b"); }, &keyB);
  list.Add([&](int) { calls.push_back("a2"); }, &keyA);
  // The search runs from the back, so a2 goes and a1, added first with the same key, stays in its
  // place ahead of b.
  EXPECT_TRUE(list.Remove(&keyA));
  list.Invoke(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b"}));
  list = [&](int) { calls.push_back("only"); };
  list.Invoke(0);
  EXPECT_EQ(calls.back(), "only");
  EXPECT_EQ(list.Count(), 1u);
  // The assigned handler is stored with a null key, but a null key matches no entry, so Remove
  // cannot take it out.
  EXPECT_FALSE(list.Remove(nullptr));
}

TEST(RPCConnectionTest, GameConnIsSetAndClearedOnlyByItsOwner) {
  {
    RPCConnection a, b;
    a.SetGameConn();
    EXPECT_EQ(CAppClientState::GasConn, &a);
    // b is not the registered connection, so its call must leave a in place.
    b.ClearGameConn();
    EXPECT_EQ(CAppClientState::GasConn, &a);
    a.ClearGameConn();
    EXPECT_EQ(CAppClientState::GasConn, nullptr);
    // Left set on purpose: the end of the block destroys b, whose destructor has to reset the
    // global pointer.
    b.SetGameConn();
  }
  EXPECT_EQ(CAppClientState::GasConn, nullptr);  // a destroyed connection is not left behind
}

TEST(RPCConnectionTest, WithoutAStreamNothingIsSentAndAddressesAreEmpty) {
  RPCConnection conn;
  auto& pool = Common::CBufferMgr::Inst();
  auto b = pool.CreateBuffer();
  // Counted after the buffer was taken from the pool, so the increase by one below comes from
  // SendData alone.
  const size_t before = pool.ReleaseListCount();
  conn.SendData(b);
  EXPECT_EQ(pool.ReleaseListCount(), before + 1);
  EXPECT_FALSE(conn.IsAlive());
  EXPECT_EQ(conn.GetLocalAddressPtr(), "");
  std::vector<char> define;
  // 555 was never registered, yet the call returns true and gives the default format. The result
  // cannot tell a caller whether an id is known.
  EXPECT_TRUE(conn.TryGetLuaRpcFormat(555, define));
  EXPECT_EQ(define, (std::vector<char>{'U'}));
  conn.AddPackFunc(300, "T", "Send", std::string("ih"));
  // Send and receive formats live in separate tables: 300 gets \"ih\" for packing and keeps the
  // default \"U\" for unpacking.
  EXPECT_EQ(conn.GetLuaPackInfo(300).m_szArgFormat, "ih");
  EXPECT_EQ(conn.GetLuaUnPackInfo(300).m_szArgFormat, "U");
}

TEST(RPCConnectionTest, ConnectTwiceKeepsTheFirstStreamAndSendsWaitForTheBlockToLift) {
  LogCapture log;
  RPCConnection conn;
  conn.Connect("127.0.0.1", 9);
  const int id = conn.Stream()->GetStreamId();
  conn.Connect("127.0.0.1", 10);
  // An unchanged stream id shows that the second Connect, despite its different port, returned
  // early and made no new stream.
  EXPECT_EQ(conn.Stream()->GetStreamId(), id);
  // True before any connection is established, because IsAlive asks only whether a stream exists
  // with neither direction closed.
  EXPECT_TRUE(conn.IsAlive());
  conn.SendData(Common::CBufferMgr::Inst().CreateBuffer());
  // The logged state shows that the send was refused by the block Connect puts on, not by a closed
  // stream.
  EXPECT_TRUE(log.Has("=== Cant send data because:m_SendClosed:False, m_DropSend:True"));
  conn.Shutdown();
  EXPECT_EQ(conn.Stream(), nullptr);
  EXPECT_FALSE(conn.IsAlive());
  EXPECT_EQ(conn.GetLocalAddressPtr(), "");
}

}  // namespace
}  // namespace GameApp::Engine::RPC
