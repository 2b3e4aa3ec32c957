// RPC layer benchmarks: the stream parser (small script RPCs, and one 64 KiB "A" block arriving in
// 1460-byte segments), the packer, and a whole round trip script -> network thread -> loopback peer ->
// main-thread dispatch against a raw blocking ping-pong over loopback in the same binary.
//
// "allocs/msg" counts heap allocations per parsed message (the value array is one).
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "network/CAppClient.h"
#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/testing/EchoPeer.h"
#include "network/net/testing/LoopbackPeer.h"
#include "network/rpc/CRPC.h"
#include "network/rpc/RPCConnection.h"
#include "network/rpc/RPCStreamParser_NetworkThread.h"
#include "platform/engine/Log.h"
#include "platform/engine/testing/AllocationCounter.h"

using namespace GameApp::Engine;

namespace {

using Network::Testing::EchoPeer;

// Writes the low byte first whatever the host's byte order, so 300 (0x012C) becomes 2C 01, the
// same two bytes that open the hand-built message in BM_RawLoopbackPingPong.
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// Each message is 8 bytes: a 2-byte id, then 4 bytes for "i" and 2 for "h". The second value peaks
// at 8191 * 3 = 24573, which still fits a signed 16-bit field.
void BM_ParseSmallRpcs(benchmark::State& state) {
  constexpr int kMessages = 8192;
  RPC::RPCConnection conn;
  conn.AddUnPackFunc(200, "Game", "Move", std::string("ih"));
  auto parser = conn.CreateStreamParser(nullptr);
  std::vector<uint8_t> wire;
  for (int i = 0; i < kMessages; ++i) {
    Put16(wire, 200);
    Put32(wire, static_cast<uint32_t>(i));
    Put16(wire, static_cast<uint16_t>(i * 3));
  }
  // 8192 messages of 8 bytes make 65536 bytes, so the starting size of 65552 takes the whole batch
  // in one Write.
  Common::CBuffer buffer(static_cast<int32_t>(wire.size()) + 16, Common::CBuffer::MAX_BUFFER_SIZE);
  uint64_t allocations = 0;
  for (auto _ : state) {
    // The same bytes are parsed again in each pass, so the buffer is emptied first. This refill
    // and the Recycle below fall inside the timed loop.
    buffer.CleanUp();
    buffer.Write(wire.data(), static_cast<int32_t>(wire.size()));
    // The counter is read directly around RPCParser, which keeps allocations made by the refill or
    // by Recycle out of "allocs/msg".
    const uint64_t before = Platform::Testing::AllocationsOnThisThread();
    auto list = parser->RPCParser(buffer);
    allocations += Platform::Testing::AllocationsOnThisThread() - before;
    if (!list || list->size() != kMessages) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(list);
    parser->Recycle(std::move(*list));  // as the main thread does once a batch is dispatched
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  // The total is spread over the batch: a single allocation per RPCParser call would show as
  // 1/8192, about 0.0001.
  state.counters["allocs/msg"] = static_cast<double>(allocations) / static_cast<double>(state.iterations() * kMessages);
  state.counters["msg/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kMessages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseSmallRpcs);

// The message is 2 + 4 + 65536 = 65542 bytes, so it arrives as 44 full segments and a last one of
// 1302 bytes. The 45 parser calls must yield one message in total, which means a partly received
// block has to survive from one call to the next. The buffer is not emptied between iterations, so
// each pass relies on the one before having consumed its message completely.
void BM_ParseBlockInSegments(benchmark::State& state) {
  constexpr int kBlock = 65536, kSegment = 1460;
  RPC::RPCConnection conn;
  conn.AddUnPackFunc(201, "Game", "Blob", std::string("A"));
  auto parser = conn.CreateStreamParser(nullptr);
  std::vector<uint8_t> wire;
  Put16(wire, 201);
  Put32(wire, kBlock);
  for (int i = 0; i < kBlock; ++i) wire.push_back(static_cast<uint8_t>('a' + i % 26));
  Common::CBuffer buffer(Common::CBuffer::DEFAULT_BUFFER_SIZE, Common::CBuffer::MAX_BUFFER_SIZE);
  for (auto _ : state) {
    size_t parsed = 0;
    for (size_t at = 0; at < wire.size(); at += kSegment) {
      const size_t n = std::min<size_t>(kSegment, wire.size() - at);
      // Room is reserved before WritePtr is read, and the bytes are copied straight to that
      // pointer. The buffer learns of them through moveWriteIndex, which therefore has to come
      // before the parser runs.
      buffer.ReserveRecvRoom(static_cast<int32_t>(n));
      std::copy(wire.begin() + static_cast<long>(at), wire.begin() + static_cast<long>(at + n), buffer.WritePtr());
      buffer.moveWriteIndex(static_cast<int32_t>(n));
      auto list = parser->RPCParser(buffer);
      parsed += list->size();
    }
    if (parsed != 1) state.SkipWithError("parse failed");
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(wire.size()));
}
BENCHMARK(BM_ParseBlockInSegments);

void BM_PackSmallRpcs(benchmark::State& state) {
  RPC::RPCConnection conn;  // no stream: each packed buffer goes straight back to the pool
  RPC::RPCParamesList list;
  list.Add(123456);
  list.Add(-7);
  // The format and the list are built once outside the loop, so the timing covers packing and not
  // the making of its arguments.
  const std::optional<std::string> format("ih");
  for (auto _ : state) RPC::CRPC::l_pack(300, format, &conn, &list);
  state.SetItemsProcessed(state.iterations());
  state.counters["msg/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PackSmallRpcs);

// Messages go out one at a time, so this measures latency and not throughput. The flag is raised
// before the network thread starts; at the end the connection is shut down, and it and the peer
// are destroyed with the inner scope, before the flag drops and the thread is cleared.
void BM_RoundTripThroughTheNetworkThread(benchmark::State& state) {
  Platform::Log::SetMainThread();
  CAppClient::IsRunning = true;
  Network::NetworkMgr_NetworkThread::Inst().Start();
  {
    EchoPeer peer;
    RPC::RPCConnection conn;
    conn.AddUnPackFunc(300, "Game", "Echo", std::string("ih"));
    // The handlers change these two plain variables without a lock or an atomic, so they have to
    // run on this thread, from the queue it pumps.
    bool connected = false;
    uint64_t received = 0;
    conn.AddOnConnected([&](RPC::RPCConnection&) { connected = true; });
    conn.AddLuaDispatchRpc([&](uint16_t, const Platform::ScriptArray*) { ++received; });
    conn.Connect("127.0.0.1", peer.Port());
    if (!Network::Testing::PumpUntil([&] { return connected; }, 5000)) {
      state.SkipWithError("no connection");
    } else {
      // The send block has to be lifted before the first l_pack: the wait in the loop ends only
      // when an answer raises the count.
      conn.DropSend(false);
      RPC::RPCParamesList list;
      list.Add(1);
      list.Add(2);
      const std::optional<std::string> format("ih");
      for (auto _ : state) {
        // The target is fixed before the send: with 41 answers so far, the wait lasts until the
        // count is 42.
        const uint64_t want = received + 1;
        RPC::CRPC::l_pack(300, format, &conn, &list);
        // The main thread pumps without pause here; a frame loop pumps once per frame.
        while (received < want) Network::NetworkMgr_MainThread::Inst().Loop();
      }
    }
    // Reached whether or not the connection came up, so a failed start goes through the same
    // teardown.
    conn.Shutdown();
  }
  CAppClient::IsRunning = false;
  Network::NetworkMgr_NetworkThread::Inst().Clear();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoundTripThroughTheNetworkThread)->UseRealTime();

// The anchor sends the bytes of the same RPC, id 300 with the values 1 and 2, with no RPC layer,
// queue or second client thread in between.
void BM_RawLoopbackPingPong(benchmark::State& state) {
  EchoPeer peer;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // TCP_NODELAY keeps the kernel from holding back a small write to join it with later ones, a
  // delay that would swamp the round trip.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(peer.Port());
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) state.SkipWithError("no connection");
  uint8_t msg[8] = {0x2C, 0x01, 1, 0, 0, 0, 2, 0};
  for (auto _ : state) {
    ::send(fd, msg, sizeof msg, MSG_NOSIGNAL);
    // TCP keeps no message boundaries, so a recv may return fewer than 8 bytes and the answer is
    // collected until it is whole.
    size_t got = 0;
    uint8_t in[8];
    while (got < sizeof in) {
      ssize_t n = ::recv(fd, in + got, sizeof in - got, 0);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations());
}
// This thread spends most of a trip blocked in recv, which CPU time would leave out, so real time
// is used.
BENCHMARK(BM_RawLoopbackPingPong)->UseRealTime();

}  // namespace
