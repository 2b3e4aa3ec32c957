// The network thread over loopback: a real thread, real sockets, a test peer on 127.0.0.1.
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/TCPNetworkStream_NetworkThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <stdexcept>

#include "network/net/CAppClientState.h"
#include "network/common/CBufferMgr.h"
#include "network/common/RollingXorCipher.h"
#include "network/net/NetworkCommands_NetworkThread.h"
#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/NetworkStream_MainThread.h"
#include "network/net/testing/LogCapture.h"
#include "network/net/testing/LoopbackPeer.h"
#include "network/net/testing/TestStreams.h"
#include "platform/engine/testing/ReservedPort.h"

namespace GameApp::Engine::Network {
namespace {

using Common::CBufferMgr;
using Testing::LoopbackPeer;
using Testing::PumpFor;
using Testing::PumpUntil;
using Testing::RecordingHandler;

// The i >> 8 term keeps the pattern from repeating every 256 bytes: i * 7 alone is back at 0 at i
// = 256, but with the term that byte is seed + 1. Data shifted by a whole 256-byte block therefore
// still compares unequal.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
  return v;
}

// Each call takes a fresh buffer from the pool; Send passes it on, and it returns to the pool once
// its bytes are queued or the send is refused.
Common::CBufferPtr Buffer(const std::vector<uint8_t>& bytes) {
  auto b = CBufferMgr::Inst().CreateBuffer();
  b->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  return b;
}

// A listener whose backlog is full: it leaves further connection requests unanswered.
struct Unanswered {
  LoopbackPeer listener{0};
  std::vector<int> fillers;
  Unanswered() {
    for (int i = 0; i < 4; ++i) {
      // Non-blocking, so a connect that gets no answer returns at once instead of holding up the
      // constructor.
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(listener.Port());
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers.push_back(fd);
    }
    // Full once one handshake is through: the listener reads ready with a connection queued (backlog 0
    // holds one), and later SYNs are dropped unanswered.
    pollfd p{listener.ListenFd(), POLLIN, 0};
    // Throws because a constructor cannot use the ASSERT macros, which return from the function.
    // The queued connection is never accepted, so the backlog stays full for the life of this
    // object.
    if (::poll(&p, 1, 30000) != 1) throw std::runtime_error("the filler connections never queued");
  }
  ~Unanswered() {
    for (int fd : fillers) ::close(fd);
  }
};

// Each test gets a new network thread, handler and peer, while the two managers and the static
// settings are shared by the whole process. Events reach the handler only when a test pumps the
// main-thread queue.
struct NetworkThread : ::testing::Test {
  NetworkMgr_NetworkThread& net = NetworkMgr_NetworkThread::Inst();
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  LoopbackPeer peer;
  std::shared_ptr<INetworkStream> stream;

  void SetUp() override {
    NetworkMgr_NetworkThread::ConnectWaitMs = 2000;
    // Set before Start, since Loop tests this flag first and a new thread would otherwise end at
    // once.
    CAppClientState::IsRunning = true;
    net.Start();
  }
  void TearDown() override {
    CAppClientState::IsRunning = false;
    net.Clear();
    // These settings outlive the test, so the defaults are put back for the next one;
    // ConnectWaitMs is set again by SetUp.
    NetworkMgr_NetworkThread::SocketSendBufferBytes = 0;
    NetworkMgr_NetworkThread::MaxQueuedSendBytes = 4 * 1024 * 1024;
  }
  void Connect(std::shared_ptr<INetworkStreamParser_NetworkThread> parser) { Connect(std::move(parser), peer); }
  void Connect(std::shared_ptr<INetworkStreamParser_NetworkThread> parser, LoopbackPeer& to) {
    stream = NetworkMgr_MainThread::Inst().CreateTCPClient("127.0.0.1", to.Port(), handler, std::move(parser));
    // The first event may be either result of the connect, so the next line checks which one came.
    ASSERT_TRUE(PumpUntil([&] { return !handler->events.empty(); }));
    ASSERT_EQ(handler->events[0], "connected");
    // The kernel completes the handshake from the backlog, so the client can report connected
    // before the peer accepts.
    ASSERT_TRUE(to.Accept());
  }
  bool NetworkSideGone() {
    // The network thread removes the stream in its own time, so the table is asked repeatedly
    // while the main queue is pumped.
    return PumpUntil([&] { return net.GetNetworkStreamByStreamId(stream->GetStreamId()) == nullptr; });
  }
};

TEST_F(NetworkThread, ConnectSendsAndReceivesInOrder) {
  Connect(std::make_shared<Testing::ChunkParser>(5));
  const auto a = Pattern(3000, 1), b = Pattern(10, 2);
  stream->Send(Buffer(a));
  stream->Send(Buffer(b));
  // TCP keeps no message borders: the peer sees 3000 + 10 bytes as one run of 3010, which also
  // proves the order of the sends.
  std::vector<uint8_t> both = a;
  both.insert(both.end(), b.begin(), b.end());
  EXPECT_EQ(peer.Recv(both.size()), both);

  const auto in = Pattern(20, 9);
  // With chunks of 5, the first 7 bytes give one message and leave 2 over. The 13 that follow make
  // 15, three more messages, so the total is 4.
  peer.Send(in.data(), 7);
  ASSERT_TRUE(PumpUntil([&] { return handler->messages.size() == 1; }));
  peer.Send(in.data() + 7, 13);
  ASSERT_TRUE(PumpUntil([&] { return handler->messages.size() == 4; }));
  EXPECT_EQ(handler->Bytes(), in);
  EXPECT_EQ(net.GetEndPointStr(stream->GetStreamId(), true), "127.0.0.1:" + std::to_string(peer.Port()));
  EXPECT_EQ(net.GetEndPointStr(stream->GetStreamId(), false).rfind("127.0.0.1:", 0), 0u);
  // An id the table does not know gives an empty string rather than an error.
  EXPECT_EQ(net.GetEndPointStr(stream->GetStreamId() + 50, false), "");
}

TEST_F(NetworkThread, ARefusedConnectFailsOnceWhenTheWaitEnds) {
  ::Platform::Testing::ReservedPort closed;  // refuses connects for the whole test
  const uint16_t closedPort = closed.Port();
  // Read by the network thread when it connects, so it has to be lowered before the stream is
  // created.
  NetworkMgr_NetworkThread::ConnectWaitMs = 300;
  const auto start = std::chrono::steady_clock::now();
  stream = NetworkMgr_MainThread::Inst().CreateTCPClient("127.0.0.1", closedPort, handler,
                                                         std::make_shared<Testing::ChunkParser>(1));
  ASSERT_TRUE(PumpUntil([&] { return !handler->events.empty(); }));
  // Loopback refuses a connect at once, yet the failure is reported only when the wait of 300 ms
  // has run out.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  // Keeps pumping for a while so that a second, wrong event would have time to show up.
  PumpFor(50);
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connect failed"}));
  EXPECT_EQ(net.GetNetworkStreamByStreamId(stream->GetStreamId()), nullptr);
}

TEST_F(NetworkThread, AnUnansweredConnectFailsAfterTheWait) {
  // Stays alive to the end of the test, because closing the listener would answer the pending
  // connect.
  Unanswered full;
  NetworkMgr_NetworkThread::ConnectWaitMs = 300;
  stream = NetworkMgr_MainThread::Inst().CreateTCPClient("127.0.0.1", full.listener.Port(), handler,
                                                         std::make_shared<Testing::ChunkParser>(1));
  ASSERT_TRUE(PumpUntil([&] { return !handler->events.empty(); }));
  PumpFor(50);
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connect failed"}));
}

TEST_F(NetworkThread, APeerCloseGivesOneDisconnectAndFreesTheStream) {
  Connect(std::make_shared<Testing::ChunkParser>(4));
  // Two whole chunks of 4 sent just before the close: both must be delivered ahead of the
  // disconnect, as the event list below checks.
  peer.Send(Pattern(8, 3));
  peer.Close();
  ASSERT_TRUE(PumpUntil([&] { return handler->Count("disconnected") == 1; }));
  EXPECT_TRUE(NetworkSideGone());
  PumpFor(50);
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connected", "data", "data", "disconnected"}));
}

TEST_F(NetworkThread, APeerResetGivesOneDisconnect) {
  Connect(std::make_shared<Testing::ChunkParser>(4));
  // A reset reaches the socket as an error, not as the orderly end of stream in the test above.
  peer.Reset();
  ASSERT_TRUE(PumpUntil([&] { return handler->Count("disconnected") == 1; }));
  EXPECT_TRUE(NetworkSideGone());
  PumpFor(30);
  EXPECT_EQ(handler->Count("disconnected"), 1);
}

TEST_F(NetworkThread, ShutdownWritesTheQueuedSendsFirst) {
  Connect(std::make_shared<Testing::ChunkParser>(4));
  // Together 100,333 bytes, all still to be written when Shutdown is called right behind the
  // sends.
  const auto a = Pattern(100000, 4), b = Pattern(333, 5);
  stream->Send(Buffer(a));
  stream->Send(Buffer(b));
  stream->Shutdown();
  std::vector<uint8_t> both = a;
  both.insert(both.end(), b.begin(), b.end());
  EXPECT_EQ(peer.Recv(both.size()), both);
  // The end of stream comes after the last byte, which shows that the sending half closed only
  // once the queue was empty.
  EXPECT_TRUE(peer.WaitEof());
  // Closes the second half, so the proxy destroys itself and reports the loss of a stream that had
  // been connected.
  stream->CloseRecv();
  EXPECT_TRUE(NetworkSideGone());
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connected", "disconnected"}));
}

TEST_F(NetworkThread, ScrambledLargeSendsSurvivePartialWrites) {
  // Small socket buffers on both ends: every large send goes out in parts, some passes would block.
  NetworkMgr_NetworkThread::SocketSendBufferBytes = 4096;
  LoopbackPeer slow(8, 4096);
  Connect(std::make_shared<Testing::ChunkParser>(4), slow);
  // Switched before the first send, so every byte on the wire is scrambled and the peer's data can
  // be decoded from its first byte.
  stream->SetNetworkEncryptCipher(0x5A);
  std::vector<uint8_t> plain;
  for (int i = 0; i < 8; ++i) {
    // The parts grow from 250,000 to 250,007 bytes, 2,000,028 in all. That stays below the default
    // send bound of 4 MiB, so the stream is not dropped even if nearly everything has to queue.
    auto part = Pattern(250000 + i, static_cast<uint8_t>(i));
    stream->Send(Buffer(part));
    plain.insert(plain.end(), part.begin(), part.end());
  }
  PumpFor(50);  // let the socket fill
  std::vector<uint8_t> got = slow.Recv(plain.size(), 20000);
  ASSERT_EQ(got.size(), plain.size());
  uint8_t key = 0x5A;
  // One pass over the whole run matches only if the key carried on across messages and partial
  // writes, with no byte scrambled twice or skipped.
  Common::RollingXorCipher::DecryptReference(got.data(), got.size(), key);
  EXPECT_TRUE(got == plain);
}

TEST_F(NetworkThread, ScrambledBytesUnscrambleHoweverTheyAreSplit) {
  Connect(std::make_shared<Testing::ChunkParser>(64));
  stream->SetNetworkEncryptCipher(77);
  // A send behind the switch arrives only after the switch ran, and arrives scrambled.
  stream->Send(Buffer({0x42}));
  auto first = peer.Recv(1);
  ASSERT_EQ(first.size(), 1u);
  // 0x42 is 66, and 66 ^ 77 gives 15 on the wire.
  EXPECT_EQ(first[0], 0x42 ^ 77);
  // A second switch has no effect: both keys run on from the first one.
  stream->SetNetworkEncryptCipher(5);
  stream->Send(Buffer({0x43}));
  auto second = peer.Recv(1);
  ASSERT_EQ(second.size(), 1u);
  // The key moves on by the plain byte just sent: 77 + 66 = 143, and 67 ^ 143 gives 204. Had the
  // second switch taken effect, the key would have been 5.
  EXPECT_EQ(second[0], 0x43 ^ static_cast<uint8_t>(77 + 0x42));

  const auto plain = Pattern(64 * 40, 11);
  auto wire = plain;
  // The peer starts from 77 as well: nothing has been received yet, so the receiving key has not
  // moved, whatever was sent.
  uint8_t key = 77;
  Common::RollingXorCipher::EncryptReference(wire.data(), wire.size(), key);
  size_t at = 0, step = 1;
  while (at < wire.size()) {
    size_t n = std::min(step, wire.size() - at);
    peer.Send(wire.data() + at, n);
    at += n;
    // Gives uneven pieces of 1 to 101 bytes: 1, 4, 13, 40, 20, 61 and so on. They cut across the
    // 64-byte messages, so the receiver must keep both its key and its partial chunk between
    // reads.
    step = step * 3 % 101 + 1;
    // The short pause at some offsets lets the network thread read in between, so that the pieces
    // do not all merge into one read.
    if (at % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(PumpUntil([&] { return handler->messages.size() == 40; }));
  // 64 * 40 is 2560 bytes, which arrive as 40 messages and must join up to the plain pattern.
  EXPECT_EQ(handler->Bytes(), plain);
}

// What the packer accepts, the receiver accepts: a message as large as a pooled buffer (524,288 bytes).
TEST_F(NetworkThread, TheLargestMessageThatCanCompleteIs524288Bytes) {
  Connect(std::make_shared<Testing::ChunkParser>(524288));
  peer.Send(Pattern(524288, 1));
  ASSERT_TRUE(PumpUntil([&] { return handler->messages.size() == 1; }));
  EXPECT_EQ(handler->Bytes(), Pattern(524288, 1));
  // Filling the buffer to its last byte is not an error as long as that byte completes the
  // message.
  EXPECT_EQ(handler->Count("disconnected"), 0);
}

TEST_F(NetworkThread, AMessageThatCannotCompleteDropsTheStreamWithItsReason) {
  Testing::LogCapture log;
  // One byte more than the buffer holds: after 524,288 bytes the parser still waits for the last
  // one and there is no room left to read it.
  Connect(std::make_shared<Testing::ChunkParser>(524289));
  peer.Send(Pattern(524289, 1));
  ASSERT_TRUE(PumpUntil([&] { return handler->Count("disconnected") == 1; }));
  EXPECT_TRUE(handler->messages.empty());
  EXPECT_EQ(log.Count("[TCPNetworkStream] stream " + std::to_string(stream->GetStreamId()) +
                      " dropped: the receive buffer is full: 524288 unread bytes hold no complete message"),
            1);
}

// A peer that stops reading: past the bound the stream is dropped, once, with its reason.
TEST_F(NetworkThread, ASendQueuePastItsBoundDropsTheStreamOnce) {
  Testing::LogCapture log;
  NetworkMgr_NetworkThread::SocketSendBufferBytes = 4096;
  // Lowered to 65,536 bytes, so about 64 chunks of 1024 fill the queue once the small socket
  // buffers are full.
  NetworkMgr_NetworkThread::MaxQueuedSendBytes = 64 * 1024;
  LoopbackPeer stalled(8, 4096);
  Connect(std::make_shared<Testing::ChunkParser>(4), stalled);
  const auto chunk = Pattern(1024, 3);
  // The number of sends is only a cap. The loop ends when the disconnect is delivered, which is
  // why the main queue is run after each send.
  for (int i = 0; i < 4000 && handler->Count("disconnected") == 0; ++i) {
    stream->Send(Buffer(chunk));
    NetworkMgr_MainThread::Inst().Loop();
  }
  // Once the stream has left the table its last event is already posted, so one more Loop delivers
  // whatever is left.
  ASSERT_TRUE(NetworkSideGone());
  NetworkMgr_MainThread::Inst().Loop();
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connected", "disconnected"}));
  // The bound may be passed by many more sends, but the drop is logged a single time.
  EXPECT_EQ(log.Count("[TCPNetworkStream] stream " + std::to_string(stream->GetStreamId()) + " dropped: "), 1);
}

// A queued message costs its bytes, not a pooled buffer: each buffer goes back as soon as it is queued.
TEST_F(NetworkThread, QueuedMessagesGiveTheirBuffersBackAtOnce) {
  NetworkMgr_NetworkThread::SocketSendBufferBytes = 4096;
  LoopbackPeer stalled(8, 4096);
  Connect(std::make_shared<Testing::ChunkParser>(4), stalled);
  // Every buffer is made first: taking one from the pool empties the pool's release list, which is
  // what is counted below.
  auto& pool = CBufferMgr::Inst();
  // Holding on to these buffers keeps the release list empty while the test's own are made.
  std::vector<Common::CBufferPtr> taken;
  while (pool.ReleaseListCount() > 0) taken.push_back(pool.CreateBuffer());
  // Larger than both 4096-byte socket buffers, yet with the 20 small ones only 200,240 bytes, far
  // below the send bound.
  auto big = Buffer(Pattern(200000, 1));
  std::vector<Common::CBufferPtr> small;
  for (int i = 0; i < 20; ++i) small.push_back(Buffer(Pattern(12, static_cast<uint8_t>(i))));
  ASSERT_EQ(pool.ReleaseListCount(), 0u);
  stream->Send(big);  // fills the socket: what follows waits in the queue
  for (auto& b : small) stream->Send(b);
  // The big buffer and the 20 small ones make 21. The peer never reads, so they can only have come
  // back because their bytes were copied into the queue.
  EXPECT_TRUE(PumpUntil([&] { return pool.ReleaseListCount() >= 21; }));
}

TEST_F(NetworkThread, AnUnparsableStreamIsDropped) {
  Connect(std::make_shared<Testing::ChunkParser>(4, 0xFF));
  // The first chunk is valid and the second starts with 0xFF, the byte this parser was told to
  // reject.
  peer.Send({1, 2, 3, 4, 0xFF, 0, 0, 0});
  ASSERT_TRUE(PumpUntil([&] { return handler->Count("disconnected") == 1; }));
  EXPECT_TRUE(NetworkSideGone());
  // The valid chunk may or may not be delivered before the drop, depending on how the bytes
  // arrive; the rejected one never is.
  EXPECT_LE(handler->messages.size(), 1u);
}

TEST_F(NetworkThread, TheRunningFlagEndsTheLoopWithoutEvents) {
  Connect(std::make_shared<Testing::ChunkParser>(4));
  stream->Send(Buffer({9, 9}));
  // Waiting for the bytes proves that the stream works before the flag is cleared.
  EXPECT_EQ(peer.Recv(2), (std::vector<uint8_t>{9, 9}));
  // Nothing wakes the loop here. It notices the flag when its idle wait ends, after 20 ms at most,
  // and closes the streams on its way out.
  CAppClientState::IsRunning = false;
  EXPECT_TRUE(peer.WaitEof());
  PumpFor(50);
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connected"}));
}

TEST_F(NetworkThread, ClearPostsNoEventForAStreamStillConnecting) {
  Unanswered full;
  // Long enough that the connect does not fail by itself before Clear stops the thread.
  NetworkMgr_NetworkThread::ConnectWaitMs = 5000;
  stream = NetworkMgr_MainThread::Inst().CreateTCPClient("127.0.0.1", full.listener.Port(), handler,
                                                         std::make_shared<Testing::ChunkParser>(1));
  // In the table means inside its connect wait (the stream joins the table before it connects).
  ASSERT_TRUE(PumpUntil([&] { return net.GetNetworkStreamByStreamId(stream->GetStreamId()) != nullptr; }));
  net.Clear();  // the network thread has ended: whatever it posted is queued now
  NetworkMgr_MainThread::Inst().Loop();
  // Closing a stream on exit must be silent: a connect failed event here would have come from
  // Clear.
  EXPECT_TRUE(handler->events.empty());
}

TEST_F(NetworkThread, ClearStopsTheThreadAndStartRunsANewOne) {
  Connect(std::make_shared<Testing::ChunkParser>(4));
  net.Clear();
  EXPECT_FALSE(net.IsThreadRunning());
  EXPECT_TRUE(peer.WaitEof());
  // Checked after Clear has joined the thread, so the table is final and needs no pumping.
  EXPECT_EQ(net.GetNetworkStreamByStreamId(stream->GetStreamId()), nullptr);
  net.Start();
  // Connect looks at the first recorded event, and the old handler already holds the connected
  // event of the first stream.
  handler = std::make_shared<RecordingHandler>();
  Connect(std::make_shared<Testing::ChunkParser>(2));
  peer.Send({1, 2});
  EXPECT_TRUE(PumpUntil([&] { return handler->messages.size() == 1; }));
}

TEST_F(NetworkThread, ACommandForAnUnknownStreamGivesItsBufferBack) {
  auto& pool = CBufferMgr::Inst();
  const size_t before = pool.ReleaseListCount();
  // No stream has this id, so there is nobody to send the buffer and the command itself has to see
  // that it returns to the pool.
  net.AddCommand(std::make_unique<Send_NetworkThread>(999, Buffer({1})));
  // Has nothing to shut, and must pass without harm to the loop.
  net.AddCommand(std::make_unique<Shutdown_NetworkThread>(999));
  EXPECT_TRUE(PumpUntil([&] { return pool.ReleaseListCount() == before + 1; }));
}

TEST(TCPStream, UnconnectedStreamRefusesSendsAndDropSend) {
  auto& pool = CBufferMgr::Inst();
  // Built directly, neither connected nor in a table, so the test can call it without a running
  // network thread.
  NetworkMgr_NetworkThread::TCPNetworkStream_NetworkThread s(7, nullptr, NetworkMgr_NetworkThread::Inst());
  EXPECT_EQ(s.GetLocalEndPointStr(), "");
  EXPECT_EQ(s.GetRemoteEndPointStr(), "");
  auto b = pool.CreateBuffer();
  // The proxy holds a buffer in the same way before it posts a send, so the stream gets it in the
  // state it would have in real use.
  ASSERT_TRUE(pool.HoldForSend(b));
  const size_t before = pool.ReleaseListCount();
  s.Send(b);
  // With no connection the buffer goes straight back to the pool.
  EXPECT_EQ(pool.ReleaseListCount(), before + 1);
  try {
    s.DropSend(true);
    // Reached only when DropSend returns normally, since its exception leaves the block before
    // this line.
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "not implement DropSend");
  }
}

// An error reported before the first writable poll (the peer reset the connection the listener had
// completed) is a connect failure, not "connected" followed by "disconnected".
TEST(TCPStream, AnErrorBeforeTheFirstWritablePollIsAConnectFailure) {
  LoopbackPeer peer;
  auto handler = std::make_shared<RecordingHandler>();
  auto& main = NetworkMgr_MainThread::Inst();
  const int32_t id = main.GenerateStreamId();
  // Registered by hand, because CreateTCPClient would also post a create command to the
  // process-wide network manager and so involve a second stream.
  main.AddMainStream(std::make_shared<NetworkMgr_MainThread::NetworkStream_MainThread>(id, "", 0, handler));
  NetworkMgr_NetworkThread own;  // a manager without a thread: this test is its network thread
  NetworkMgr_NetworkThread::TCPNetworkStream_NetworkThread s(id, std::make_shared<Testing::ChunkParser>(4), own);
  s.Connect("127.0.0.1", peer.Port());
  // The connect must still be pending here; a stream that had failed already would make the rest
  // of the test meaningless.
  ASSERT_FALSE(s.IsDestroyed());
  ASSERT_TRUE(peer.Accept());
  // The reset comes before the stream's first Poll, so that Poll finds the socket writable and in
  // error at the same time.
  peer.Reset();
  short events = 0;
  // Only POLLIN is asked for, because poll reports POLLERR and POLLHUP without being asked.
  pollfd p{s.WaitDescriptor(&events), POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!(p.revents & (POLLERR | POLLHUP)) && std::chrono::steady_clock::now() < deadline) ::poll(&p, 1, 100);
  ASSERT_TRUE(p.revents & (POLLERR | POLLHUP));
  // The first Poll of this stream: it has to look at the error before it takes writable to mean
  // connected.
  s.Poll();
  // Delivers the posted event to the proxy registered above, and from there to the handler.
  main.Loop();
  EXPECT_EQ(handler->events, (std::vector<std::string>{"connect failed"}));
  EXPECT_TRUE(s.IsDestroyed());
}

}  // namespace
}  // namespace GameApp::Engine::Network
