// The round trip a game sees: a script RPC packed on the main thread, through the network thread to an
// echo peer on loopback and back to the RPC's dispatch handler, with the main-thread queue run once per
// frame instead of in a busy loop:
// - BM_RoundTripAt60Fps: the main thread runs the queue once every 1/60 s and sleeps in between;
// - BM_RoundTripInTheFrameLoop: the engine's own frame loop (60 fps) runs the queue in its update phase,
//   as CAppClient::Update does every frame.
// Each prints its anchor beside it: a raw blocking socket ping-pong to the same kind of echo peer,
// measured in the same run ("raw_us"), and "frames": frames from the send to the answer's dispatch.
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>

#include <chrono>
#include <thread>

#include "network/net/CAppClientState.h"
#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "network/net/testing/EchoPeer.h"
#include "network/net/testing/LoopbackPeer.h"
#include "network/rpc/CRPC.h"
#include "network/rpc/RPCConnection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace GameApp::Engine;
using Clock = std::chrono::steady_clock;

namespace {

using Echo = Network::Testing::EchoPeer;

// Microseconds per raw blocking ping-pong of 8 bytes over loopback (the anchor), best of 3 runs of 2000.
double RawPingPongMicros() {
  static const double micros = [] {
    Echo peer;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(peer.Port());
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return 0.0;
    double best = 1e9;
    uint8_t msg[8] = {0x2C, 0x01, 1, 0, 0, 0, 2, 0}, in[8];
    for (int run = 0; run < 3; ++run) {
      auto t0 = Clock::now();
      for (int i = 0; i < 2000; ++i) {
        ::send(fd, msg, sizeof msg, MSG_NOSIGNAL);
        size_t got = 0;
        while (got < sizeof in) {
          ssize_t n = ::recv(fd, in + got, sizeof in - got, 0);
          if (n <= 0) break;
          got += static_cast<size_t>(n);
        }
      }
      best = std::min(best, std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / 2000);
    }
    ::close(fd);
    return best;
  }();
  return micros;
}

// A connection to an echo peer, connected and with its send block lifted.
struct Session {
  Echo peer;
  RPC::RPCConnection conn;
  bool connected = false;
  uint64_t received = 0;
  RPC::RPCParamesList list;
  const std::optional<std::string> format{"ih"};

  bool Open() {
    conn.AddUnPackFunc(300, "Game", "Echo", std::string("ih"));
    conn.AddOnConnected([this](RPC::RPCConnection&) { connected = true; });
    conn.AddLuaDispatchRpc([this](uint16_t, const Platform::ScriptArray*) { ++received; });
    conn.Connect("127.0.0.1", peer.Port());
    if (!Network::Testing::PumpUntil([this] { return connected; }, 5000)) return false;
    conn.DropSend(false);
    list.Add(1);
    list.Add(2);
    return true;
  }
  void Send() { RPC::CRPC::l_pack(300, format, &conn, &list); }
};

struct NetworkThreadRunning {
  NetworkThreadRunning() {
    Platform::Log::SetMainThread();
    CAppClientState::IsRunning = true;
    Network::NetworkMgr_NetworkThread::Inst().Start();
  }
  ~NetworkThreadRunning() {
    CAppClientState::IsRunning = false;
    Network::NetworkMgr_NetworkThread::Inst().Clear();
  }
};

void Report(benchmark::State& state, double totalSeconds, int64_t trips, int64_t frames) {
  const double rttUs = totalSeconds * 1e6 / static_cast<double>(std::max<int64_t>(trips, 1));
  state.counters["rtt_us"] = rttUs;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(trips, 1));
  state.counters["raw_us"] = RawPingPongMicros();
  state.counters["x_raw"] = rttUs / RawPingPongMicros();
  state.SetItemsProcessed(trips);
}

void BM_RoundTripAt60Fps(benchmark::State& state) {
  RawPingPongMicros();
  NetworkThreadRunning running;
  Session s;
  if (!s.Open()) {
    state.SkipWithError("no connection");
    return;
  }
  const auto frame = std::chrono::microseconds(16667);
  double total = 0;
  int64_t trips = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t want = s.received + 1;
    auto t0 = Clock::now();
    auto next = t0;
    s.Send();
    while (s.received < want) {
      next += frame;
      std::this_thread::sleep_until(next);
      Network::NetworkMgr_MainThread::Inst().Loop();
      ++frames;
    }
    total += std::chrono::duration<double>(Clock::now() - t0).count();
    ++trips;
  }
  s.conn.Shutdown();
  Report(state, total, trips, frames);
}
BENCHMARK(BM_RoundTripAt60Fps)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RoundTripInTheFrameLoop(benchmark::State& state) {
  constexpr int64_t kTrips = 30;
  RawPingPongMicros();
  NetworkThreadRunning running;
  Session s;
  if (!s.Open()) {
    state.SkipWithError("no connection");
    return;
  }
  Platform::Engine engine;
  double total = 0;
  int64_t trips = 0, frames = 0;
  for (auto _ : state) {
    // The update phase sends, then runs the queue every frame (what CAppClient::Update does); when the
    // answer has been dispatched it records the trip and sends the next one.
    bool inFlight = false;
    uint64_t want = 0;
    Clock::time_point t0;
    int64_t hook = engine.AddPhaseHook(Platform::FramePhase::Update, [&] {
      if (inFlight) {
        Network::NetworkMgr_MainThread::Inst().Loop();
        ++frames;
        if (s.received < want) return;
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        inFlight = false;
        if (++trips == kTrips) {
          engine.RequestQuit();
          return;
        }
      }
      want = s.received + 1;
      t0 = Clock::now();
      s.Send();
      inFlight = true;
    });
    Platform::RunLimits limits;
    limits.fps = 60;
    limits.seconds = 20;
    engine.Run(limits);
    engine.RemovePhaseHook(hook);
    if (trips < kTrips) state.SkipWithError("the answers did not all arrive within 20 s");
  }
  s.conn.Shutdown();
  Report(state, total, trips, frames);
}
BENCHMARK(BM_RoundTripInTheFrameLoop)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
