// The network layer driven from script alone: the managers, the commands of both sides, a stream to a
// peer on 127.0.0.1, and the property shapes scripts see.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "network/bindings.h"
#include "network/net/CAppClientState.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/testing/LoopbackPeer.h"
#include "network/net/testing/WireBytes.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/testing/TestSupport.h"

namespace {

using namespace GameApp::Engine;
using Network::Testing::Bytes;
using Network::Testing::Cat;
using Network::Testing::Le16;
using Network::Testing::Le32;
using Network::Testing::LoopbackPeer;

class NetworkScript : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = {&Platform::RegisterPlatformBindings, &RegisterNetworkBindings};
    m_Env = std::make_shared<Platform::ScriptEnv>(std::make_shared<ScriptTest::MemoryLoader>(), options);
    m_Env->Eval(
        "globalThis.N = host.GameApp.Engine.Network; globalThis.R = host.GameApp.Engine.RPC;"
        "globalThis.C = host.GameApp.Engine.Common; globalThis.E = host.GameApp.Engine; globalThis.log = [];");
  }
  void TearDown() override {
    m_Env->Eval("E.CAppClient.IsRunning = false; N.NetworkMgr_NetworkThread.Inst.Clear();");
    m_Env->Dispose();
  }
  std::string Text(const std::string& code) { return m_Env->EvalText(code); }
  // Runs the main-thread queue from script until `condition` (a script expression) holds.
  bool PumpUntil(const std::string& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Text("N.NetworkMgr_MainThread.Inst.Loop(); String(" + condition + ")") == "true") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  std::shared_ptr<Platform::ScriptEnv> m_Env;
};

TEST_F(NetworkScript, AStreamThroughTheManagersAndCommands) {
  LoopbackPeer peer;
  m_Env->Eval(R"JS(
    E.CAppClient.IsRunning = true;
    N.NetworkMgr_NetworkThread.Inst.Start();
    globalThis.conn = new R.RPCConnection();
    conn.AddUnPackFunc(300, 't', 'Echo', 'is');
    conn.AddOnConnected(c => log.push('connected'));
    conn.AddOnDisconnected(c => log.push('disconnected'));
    conn.AddLuaDispatchRpc((id, args) => log.push(id + ':' + args.join(',')));
    globalThis.stream = N.NetworkMgr_MainThread.Inst.CreateTCPClient(
        '127.0.0.1', )JS" + std::to_string(peer.Port()) + R"JS(,
        new R.RPCStreamHandler_MainThread(conn), new R.RPCStreamParser_NetworkThread(conn));
    globalThis.id = stream.GetStreamId();
  )JS");
  ASSERT_TRUE(peer.Accept());
  ASSERT_TRUE(PumpUntil("log.includes('connected')"));
  EXPECT_EQ(Text("N.NetworkMgr_MainThread.Inst.GetMainStreamByStreamId(id) === stream"), "true");
  EXPECT_EQ(Text("N.NetworkMgr_NetworkThread.Inst.GetNetworkStreamByStreamId(id).GetLocalEndPointStr()")
                .rfind("127.0.0.1:", 0),
            0u);
  // A network-thread command run on the main thread while the network thread runs would race with it.
  EXPECT_NE(Text("try { new N.Shutdown_NetworkThread(id).Execute(); 'ran' } catch (e) { e.message }")
                .find("post a command with NetworkMgr_NetworkThread.Inst.AddCommand"),
            std::string::npos);

  // Send through the network thread's queue; the peer echoes, the parser splits, the handler dispatches.
  m_Env->Eval(R"JS(
    const b = C.CBufferMgr.Inst.CreateBuffer();
    b.WriteUInt16(300); b.WriteInt32(-7); b.Write('hi');
    N.NetworkMgr_NetworkThread.Inst.AddCommand(new N.Send_NetworkThread(id, b));
  )JS");
  const auto expected = Cat({Le16(300), Le32(-7), Bytes({2, 'h', 'i'})});
  const auto got = peer.Recv(expected.size());
  ASSERT_EQ(got, expected);
  ASSERT_TRUE(peer.Send(got));
  ASSERT_TRUE(PumpUntil("log.includes('300:-7,hi')"));

  // A main-thread command through a queue of the script's own.
  m_Env->Eval(R"JS(
    const rpc = new R.LuaRPC(); rpc.id = 301; rpc.datas = [1, 'x'];
    const q = new N.CommandList();
    q.AddCommand(new N.OnDataReceived_MainThread(id, rpc));
    q.AddCommand(new N.OnDataReceived_MainThread(id + 1000, rpc));  // no such stream: nothing
    q.Execute();
  )JS");
  EXPECT_EQ(Text("log.join('|')"), "connected|300:-7,hi|301:1,x");

  // Shut both sides: the network side through its commands, the proxy itself; one lost-connection event.
  m_Env->Eval(R"JS(
    N.NetworkMgr_NetworkThread.Inst.AddCommand(new N.Shutdown_NetworkThread(id));
    stream.Shutdown(); stream.CloseRecv();
  )JS");
  EXPECT_TRUE(peer.WaitEof());
  EXPECT_EQ(Text("log.join('|')"), "connected|300:-7,hi|301:1,x|disconnected");
  EXPECT_EQ(Text("N.NetworkMgr_MainThread.Inst.GetMainStreamByStreamId(id) === null"), "true");
}

// Members written without parentheses are properties; get-only ones have no setter.
TEST_F(NetworkScript, PropertiesAndReadOnlyMembers) {
  EXPECT_EQ(Text("new R.CGas2GacOC_Test_Ping().Length"), "22");
  EXPECT_EQ(Text("R.EngineRpcHeader.Length"), "2");
  EXPECT_EQ(Text("R.EngineRpcFactory.CreateRpc(1).Length"), "22");
  EXPECT_EQ(Text("new R.CGas2GacOC_Test_Ping().payload.length"), "0");
  EXPECT_EQ(Text("typeof new R.EngineRpcFactory()"), "object");
  EXPECT_EQ(Text("'use strict'; try { E.CAppClient.Inst = null; 'set' } catch (e) { e.constructor.name }"),
            "TypeError");
  EXPECT_EQ(Text("new RegExp(E.CAppClient.iosVersionRegex).exec('iOS 14.5')[2]"), "5");
  EXPECT_EQ(Text("new RegExp(E.CAppClient.androidVersionRegex).exec('Android API-29')[1]"), "29");
  EXPECT_EQ(Text("[R.CRPC.isdigit_fast('7'.charCodeAt(0)), R.CRPC.isdigit_fast('a'.charCodeAt(0))].join()"),
            "true,false");
  EXPECT_EQ(Text("N.NetworkMgr_NetworkThread.Inst === N.NetworkMgr_NetworkThread.Inst"), "true");
}

TEST_F(NetworkScript, FormatTableAndUnpackFromScript) {
  m_Env->Eval(R"JS(
    const t = new R.CLuaUnpackInfoTable();
    t.AddUnPackFunc(150, 'tbl', 'A', 'i');
    t.AddUnPackFunc(150, 'tbl', 'B', 'is');
    log.push(t.GetUnPackInfo(150).m_szFuncName, t.GetUnPackInfo(151).m_szArgFormat, t.CustomPackInfo.m_nArgs);
    const b = new C.CBuffer();
    b.WriteUInt16(150); b.WriteInt32(5); b.Write('ok');
    const rpc = new R.LuaRPC(), read = { value: 0n };
    log.push(R.CRPC.l_unpack(b, 2, read, t.GetUnPackInfo(150).m_szArgFormat, rpc), read.value, rpc.len,
             rpc.datas.join(','));
    const short = new C.CBuffer();
    short.WriteUInt16(150); short.WriteInt32(5); short.WriteByte(2); short.WriteByte(111);  // a byte short
    log.push(R.CRPC.l_unpack(short, 2, read, 'is', rpc), read.value, rpc.datas);
  )JS");
  EXPECT_EQ(Text("log.join('|')"), "B|U|1|2|7|9|5,ok|-1|0|");
}

}  // namespace
