// The mirror's TCP ends over loopback: connect and accept reports, frames whole and in order, the
// bounded queues, dropped links without signals, a busy port, and stopping with threads blocked.
#include "devtools/MirrorSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/engine/testing/ReservedPort.h"

namespace QX::Game::Tool {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// Collects what a server reports; waits on conditions with a generous deadline.
struct Received {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Bytes> messages;
  std::string local, remote, endReason;
  bool accepted = false, ended = false;

  MirrorTcpServer::AcceptHandler OnAccept() {
    return [this](const std::string& l, const std::string& r) {
      std::lock_guard<std::mutex> lock(mutex);
      local = l, remote = r, accepted = true;
      changed.notify_all();
    };
  }
  MirrorTcpServer::MessageHandler OnMessage() {
    return [this](Bytes&& m) {
      std::lock_guard<std::mutex> lock(mutex);
      messages.push_back(std::move(m));
      changed.notify_all();
    };
  }
  MirrorTcpServer::EndHandler OnEnd() {
    return [this](const std::string& why) {
      std::lock_guard<std::mutex> lock(mutex);
      endReason = why, ended = true;
      changed.notify_all();
    };
  }
  template <class Pred>
  bool WaitFor(Pred pred) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 20s, pred);
  }
};

template <class Pred>
bool Eventually(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

MirrorTcpServer::Options Loopback() {
  MirrorTcpServer::Options o;
  o.bindAddress = "127.0.0.1";
  return o;
}

// Connects a client and waits for its report.
struct ConnectResult {
  std::mutex mutex;
  std::condition_variable done;
  bool reported = false, ok = false;
  std::string detail;
  MirrorTcpClient::ConnectHandler Handler(std::function<void()> inside = nullptr) {
    return [this, inside](bool k, const std::string& d) {
      if (inside) inside();
      std::lock_guard<std::mutex> lock(mutex);
      reported = true, ok = k, detail = d;
      done.notify_all();
    };
  }
  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    return done.wait_for(lock, 20s, [&] { return reported; });
  }
};

TEST(MirrorSocketTest, SenderFramesArriveWholeAndInOrderWithAddresses) {
  Received rx;
  MirrorTcpServer server;
  server.Start(Loopback(), rx.OnAccept(), rx.OnMessage(), rx.OnEnd());
  ASSERT_GT(server.Port(), 0);
  MirrorTcpClient client;
  ConnectResult connect;
  // As the sender does: the size message goes out from inside the connect report.
  client.BeginConnect("localhost", server.Port(), connect.Handler([&] {
    client.Send(MirrorFrame::Build(1, MirrorFrame::ScreenSizePayload(360, 780)), false);
  }));
  ASSERT_TRUE(connect.Wait());
  ASSERT_TRUE(connect.ok) << connect.detail;
  EXPECT_EQ(connect.detail, "127.0.0.1");
  std::vector<Bytes> sent = {MirrorFrame::Build(1, MirrorFrame::ScreenSizePayload(360, 780))};
  for (int i = 0; i < 3; ++i) {
    Bytes payload(100000 + i, static_cast<uint8_t>(i));
    sent.push_back(MirrorFrame::Build(2, payload));
    // Waits for each, so the bounded queue drops nothing here.
    ASSERT_TRUE(client.Send(sent.back(), true));
    ASSERT_TRUE(rx.WaitFor([&] { return rx.messages.size() == sent.size(); }));
  }
  EXPECT_TRUE(rx.accepted);
  EXPECT_EQ(rx.local, "127.0.0.1");
  EXPECT_EQ(rx.remote, "127.0.0.1");
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(rx.messages[i], Bytes(sent[i].begin() + 4, sent[i].end())) << i;
  EXPECT_TRUE(server.ClientConnected());
  client.Close();
  ASSERT_TRUE(rx.WaitFor([&] { return rx.ended; }));
  EXPECT_EQ(rx.endReason, "");
  EXPECT_FALSE(client.Send(sent[1], true));  // closed: nothing queued
}

TEST(MirrorSocketTest, BadFrameLengthDropsTheConnection) {
  Received rx;
  MirrorTcpServer server;
  MirrorTcpServer::Options o = Loopback();
  o.maxFrameLength = 1000;
  server.Start(o, rx.OnAccept(), rx.OnMessage(), rx.OnEnd());
  MirrorTcpClient client;
  ConnectResult connect;
  client.BeginConnect("127.0.0.1", server.Port(), connect.Handler());
  ASSERT_TRUE(connect.Wait() && connect.ok);
  client.Send(MirrorFrame::Build(1, MirrorFrame::ScreenSizePayload(2, 2)), false);
  client.Send(MirrorFrame::Build(2, Bytes(2000, 1)), false);  // L = 2004: above the limit
  ASSERT_TRUE(rx.WaitFor([&] { return rx.ended; }));
  EXPECT_NE(rx.endReason.find("2004"), std::string::npos) << rx.endReason;
  EXPECT_EQ(rx.messages.size(), 1u);
  EXPECT_FALSE(server.ClientConnected());
  // The sender notices the drop at a later send, without a signal.
  EXPECT_TRUE(Eventually([&] {
    client.Send(MirrorFrame::Build(2, Bytes(10, 1)), true);
    return !client.Connected();
  }));
}

TEST(MirrorSocketTest, SecondStartOnABusyPortFailsAndTheFirstKeepsWorking) {
  Received rx;
  MirrorTcpServer first;
  first.Start(Loopback(), rx.OnAccept(), rx.OnMessage(), rx.OnEnd());
  MirrorTcpServer second;
  MirrorTcpServer::Options same = Loopback();
  same.port = first.Port();
  EXPECT_THROW(second.Start(same, nullptr, nullptr, nullptr), std::system_error);
  EXPECT_FALSE(second.Listening());
  MirrorTcpServer::Options badAddress = Loopback();
  badAddress.bindAddress = "not-an-address";
  EXPECT_THROW(second.Start(badAddress, nullptr, nullptr, nullptr), std::invalid_argument);

  MirrorTcpClient client;
  ConnectResult connect;
  client.BeginConnect("127.0.0.1", first.Port(), connect.Handler());
  ASSERT_TRUE(connect.Wait() && connect.ok);
  client.Send(MirrorFrame::Build(1, MirrorFrame::ScreenSizePayload(1, 1)), false);
  EXPECT_TRUE(rx.WaitFor([&] { return rx.messages.size() == 1; }));
}

TEST(MirrorSocketTest, FailedConnectIsReportedOnce) {
  Platform::Testing::ReservedPort refusing;  // refuses connects for the whole test
  struct Case {
    std::string host;
    int port;
  } cases[] = {{"127.0.0.1", refusing.Port()}, {"", 12100}, {"127.0.0.1", 70000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host + ":" + std::to_string(c.port));
    MirrorTcpClient client;
    ConnectResult connect;
    client.BeginConnect(c.host, c.port, connect.Handler());
    ASSERT_TRUE(connect.Wait());
    EXPECT_FALSE(connect.ok);
    EXPECT_FALSE(connect.detail.empty());
    EXPECT_FALSE(client.Connected());
    EXPECT_FALSE(client.Send(Bytes{1}, false));
  }
}

TEST(MirrorSocketTest, StalledPeerKeepsOnlyTheNewestShotsAndCloseWakesTheBlockedWrite) {
  // A peer that accepts nothing and reads nothing: the kernel queues the connection, the writes
  // fill the socket buffers and the writer blocks.
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t len = sizeof a;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);

  MirrorTcpClient client(2);
  ConnectResult connect;
  client.BeginConnect("127.0.0.1", ntohs(a.sin_port), connect.Handler());
  ASSERT_TRUE(connect.Wait() && connect.ok);
  const Bytes shot(4 << 20, 0x5A);
  constexpr int kShots = 40;
  for (int i = 0; i < kShots; ++i) ASSERT_TRUE(client.Send(shot, true));
  // At most 2 wait and 1 is being written; the rest were dropped or written.
  EXPECT_GE(client.DroppedFrames() + client.SentFrames(), kShots - 3);
  EXPECT_GT(client.DroppedFrames(), 0);
  client.Close();  // returns although the write is blocked
  EXPECT_FALSE(client.Connected());
  ::close(listener);
}

TEST(MirrorSocketTest, InboxKeepsTheNewestShotsAndEveryOtherMessage) {
  MirrorInbox inbox(2);
  auto msg = [](int32_t id, uint8_t tag) { return Bytes{static_cast<uint8_t>(id), 0, 0, 0, tag}; };
  inbox.Push(msg(1, 0));
  for (uint8_t t = 1; t <= 4; ++t) inbox.Push(msg(2, t));
  inbox.Push(msg(9, 5));
  EXPECT_EQ(inbox.TakeAll(), (std::vector<Bytes>{msg(1, 0), msg(2, 3), msg(2, 4), msg(9, 5)}));
  EXPECT_EQ(inbox.Dropped(), 2);
  EXPECT_TRUE(inbox.TakeAll().empty());
}

TEST(MirrorSocketTest, StopEndsAnAcceptOrAReadInProgress) {
  {
    MirrorTcpServer idle;
    idle.Start(Loopback(), nullptr, nullptr, nullptr);
    idle.Stop();  // the accept wait ends
    EXPECT_FALSE(idle.Listening());
  }
  Received rx;
  MirrorTcpServer server;
  server.Start(Loopback(), rx.OnAccept(), rx.OnMessage(), rx.OnEnd());
  MirrorTcpClient client;
  ConnectResult connect;
  client.BeginConnect("127.0.0.1", server.Port(), connect.Handler());
  ASSERT_TRUE(connect.Wait() && connect.ok);
  ASSERT_TRUE(rx.WaitFor([&] { return rx.accepted; }));
  server.Stop();  // the read blocked on an idle sender ends
  EXPECT_FALSE(server.ClientConnected());
  EXPECT_FALSE(rx.ended);  // a stop reports nothing
}

}  // namespace
}  // namespace QX::Game::Tool
