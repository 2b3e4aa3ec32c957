// The main-thread side on its own: the network thread does not run, so the commands the proxies post
// stay queued and the network's events are posted by hand.
#include "network/net/NetworkMgr_MainThread.h"

#include <gtest/gtest.h>

#include "network/common/CBufferMgr.h"
#include "network/net/NetworkCommands_MainThread.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/testing/LogCapture.h"
#include "network/net/testing/TestStreams.h"

namespace GameApp::Engine::Network {
namespace {

using Testing::RecordingHandler;

// The fixture is new for each test, but the manager, its id counter and the network queue belong
// to the process and carry over. Tests therefore compare command counts with a count taken
// earlier.
struct MainSide : ::testing::Test {
  NetworkMgr_MainThread& mgr = NetworkMgr_MainThread::Inst();
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();

  std::shared_ptr<INetworkStream> Create() {
    return mgr.CreateTCPClient("127.0.0.1", 9, handler, std::make_shared<Testing::ChunkParser>(1));
  }
  void Post(CommandPtr cmd) {
    mgr.AddCommand(std::move(cmd));
    // Running the queue at once lets a test check the handler right after Post returns.
    mgr.Loop();
  }
  size_t NetCommands() const { return NetworkMgr_NetworkThread::Inst().QueuedCommandCount(); }
};

TEST_F(MainSide, StreamIdsCountFromOneAndAreNeverReused) {
  auto a = Create();
  a->Shutdown();
  a->CloseRecv();
  auto b = Create();
  // These exact ids hold only while nothing earlier in the process has taken one, since the
  // counter never starts again.
  EXPECT_EQ(a->GetStreamId(), 1);
  EXPECT_EQ(b->GetStreamId(), 2);
  // Both halves of the first stream are closed, so Destroy has removed its proxy; the test's own
  // pointer keeps the object alive.
  EXPECT_EQ(mgr.GetMainStreamByStreamId(1), nullptr);
  EXPECT_NE(mgr.GetMainStreamByStreamId(2), nullptr);
}

// Sends join the send command still waiting in the network queue, but never one posted before another
// command of the stream: a send made after the scrambling switch goes behind it.
TEST_F(MainSide, SendsShareOneWaitingCommandUntilAnotherCommandIsPosted) {
  auto& pool = Common::CBufferMgr::Inst();
  auto s = Create();
  // Counted after Create, which posts a command of its own.
  const size_t posted = NetCommands();
  for (int i = 0; i < 3; ++i) s->Send(pool.CreateBuffer());
  EXPECT_EQ(NetCommands(), posted + 1);
  // Advances the epoch, so the batch of the first three sends is no longer joined even though it
  // still waits in the queue.
  s->SetNetworkEncryptCipher(5);
  s->Send(pool.CreateBuffer());
  s->Send(pool.CreateBuffer());
  EXPECT_EQ(NetCommands(), posted + 3);  // send batch, switch, send batch
}

TEST_F(MainSide, RefusedSendsAreLoggedAndGoBackToThePool) {
  Testing::LogCapture log;
  auto& pool = Common::CBufferMgr::Inst();
  auto s = Create();
  s->DropSend(true);
  const size_t posted = NetCommands();
  auto first = pool.CreateBuffer(), second = pool.CreateBuffer();
  // Both buffers are taken before this count, because taking one from the pool also changes the
  // release list.
  const size_t before = pool.ReleaseListCount();
  s->Send(first);
  EXPECT_TRUE(log.Has("=== Cant send data because:m_SendClosed:False, m_DropSend:True"));
  s->DropSend(false);
  s->Shutdown();
  s->Send(second);
  EXPECT_TRUE(log.Has("=== Cant send data because:m_SendClosed:True, m_DropSend:False"));
  EXPECT_EQ(NetCommands(), posted + 1);  // the shutdown only
  // One buffer was refused for m_DropSend and one for m_SendClosed; both came back.
  EXPECT_EQ(pool.ReleaseListCount(), before + 2);
}

TEST_F(MainSide, ShutdownTwicePostsOneCommand) {
  auto s = Create();
  const size_t posted = NetCommands();
  s->Shutdown();
  s->Shutdown();
  EXPECT_EQ(NetCommands(), posted + 1);
  EXPECT_TRUE(s->IsSendClosed());
  // Shutdown closes the sending half alone, so the proxy is not destroyed yet.
  EXPECT_FALSE(s->IsRecClosed());
}

TEST_F(MainSide, BothSidesShutBeforeConnectedGivesConnectFailedAndDropsLaterEvents) {
  auto s = Create();
  const int id = s->GetStreamId();
  s->Shutdown();
  EXPECT_TRUE(handler->events.empty());
  s->CloseRecv();
  // OnConnected never ran for this proxy, so Destroy picks OnConnectFailed over OnDisconnected.
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connect failed"}));
  Post(std::make_unique<OnConnected_MainThread>(id));
  Post(std::make_unique<OnDisconnected_MainThread>(id));
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connect failed"}));
}

TEST_F(MainSide, OneConnectedAndOneLostEventPerStream) {
  auto s = Create();
  const int id = s->GetStreamId();
  Post(std::make_unique<OnConnected_MainThread>(id));
  // Stopped by m_Connected, which the first event set.
  Post(std::make_unique<OnConnected_MainThread>(id));
  Post(std::make_unique<OnDisconnected_MainThread>(id));
  // The first loss already took the proxy out of the table, so this event and the next one find no
  // stream.
  Post(std::make_unique<OnDisconnected_MainThread>(id));
  Post(std::make_unique<OnConnectFailed_MainThread>(id));
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connected", "disconnected"}));
  EXPECT_TRUE(s->IsSendClosed());
  EXPECT_TRUE(s->IsRecClosed());
}

TEST_F(MainSide, AnOwnerShuttingInsideTheLostCallbackStillReachesTheNetworkSide) {
  auto s = Create();
  const int id = s->GetStreamId();
  Post(std::make_unique<OnConnected_MainThread>(id));
  size_t posted = 0;
  handler->onLost = [&](INetworkStream& stream) {
    posted = NetCommands();
    // The callback runs before finish sets the flags; were they set already, Shutdown and
    // CloseRecv would return early and post nothing.
    EXPECT_FALSE(stream.IsSendClosed());
    stream.Shutdown();
    stream.CloseRecv();  // both sides shut: a Destroy from inside the callback gives no second callback
    // Turns the count taken at the start of the callback into a difference: one command from
    // Shutdown and one from CloseRecv make 2.
    posted = NetCommands() - posted;
  };
  Post(std::make_unique<OnDisconnected_MainThread>(id));
  EXPECT_EQ(posted, 2u);
  EXPECT_EQ(handler->Count("disconnected"), 1);
  EXPECT_EQ(handler->events.size(), 2u);
}

TEST_F(MainSide, MessagesReachTheOwnerInPostingOrderAndUnknownIdsAreDropped) {
  auto s = Create();
  const int id = s->GetStreamId();
  for (uint16_t i = 0; i < 5; ++i) {
    // The bytes run from 200 to 204, so each message shows its place in the order and still fits a
    // uint8_t.
    mgr.AddCommand(std::make_unique<OnDataReceived_MainThread>(id, Testing::Chunk{{static_cast<uint8_t>(200 + i)}}));
  }
  // Ids count upwards and this stream has the newest one, so id + 100 belongs to nobody.
  mgr.AddCommand(std::make_unique<OnDataReceived_MainThread>(id + 100, Testing::Chunk{}));
  mgr.Loop();
  ASSERT_EQ(handler->messages.size(), 5u);
  for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(handler->messages[i].Get<Testing::Chunk>()->bytes.at(0), 200 + i);
}

TEST_F(MainSide, AProxyOutOfTheTableStaysSafeToUse) {
  Testing::LogCapture log;
  auto s = Create();
  const int id = s->GetStreamId();
  // Destroy closes both halves and drops the proxy from the table; from here on the test's pointer
  // is what keeps it alive.
  Post(std::make_unique<OnConnectFailed_MainThread>(id));
  const size_t posted = NetCommands();
  s->Shutdown();
  s->CloseRecv();
  s->Send(Common::CBufferMgr::Inst().CreateBuffer());
  EXPECT_EQ(log.Count("=== Cant send data because:m_SendClosed:True"), 1);
  // SetNetworkEncryptCipher does not look at the closed flags, so it still posts, while Shutdown
  // and CloseRecv above returned early and Send was refused.
  s->SetNetworkEncryptCipher(3);
  EXPECT_EQ(NetCommands(), posted + 1);  // only the scrambling switch
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connect failed"}));
}

}  // namespace
}  // namespace GameApp::Engine::Network
