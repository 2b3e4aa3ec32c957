// End-to-end script RPC throughput: a script packs and sends RPCs (CRPC.l_pack through the connection),
// the sample game server echoes them over loopback, and the script's dispatch handler runs for each
// answer, checking that none is lost or out of order. The session is scrambled after the server's
// handshake, as a game's is. Anchor printed beside it ("raw_msg_s"): the same messages echoed over a raw
// loopback socket by a C++ client writing and reading in bulk, measured in the same run.
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <string>
#include <thread>

#include "examples/gameserver/ServerProcess.h"
#include "network/bindings.h"
#include "network/net/CAppClientState.h"
#include "network/net/NetworkMgr_MainThread.h"
#include "network/net/NetworkMgr_NetworkThread.h"
#include "platform/engine/Log.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"

using namespace GameApp::Engine;
using Clock = std::chrono::steady_clock;

namespace {

// The benchmark's script is passed to Eval as text, so no module file is needed. An attempt to
// read one throws with the path as its message.
class NullLoader : public Platform::ModuleLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override { throw std::runtime_error(path); }
};

// Messages per second echoed by a raw socket client against an echo thread, 14-byte messages written
// 1000 at a time (the anchor).
double RawEchoMessagesPerSecond() {
  // The static local runs the measurement once per process; later calls return the stored rate.
  static const double rate = [] {
    int listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the kernel picks a free one at bind. getsockname then writes it back
    // into the same address, which the client uses to connect.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listenFd, 1);
    socklen_t len = sizeof a;
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len);
    // Serves a single connection and returns to recv only after the whole chunk is sent back, as
    // send may take just part of it.
    std::thread echo([listenFd] {
      int fd = ::accept(listenFd, nullptr, nullptr);
      uint8_t chunk[65536];
      for (;;) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        for (ssize_t done = 0; done < n;) {
          ssize_t k = ::send(fd, chunk + done, static_cast<size_t>(n - done), MSG_NOSIGNAL);
          if (k <= 0) return;
          done += k;
        }
      }
      ::close(fd);
    });
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // 200 bursts of 1000 make 200,000 messages, as many as one iteration of the script benchmark.
    // Each burst of 14,000 bytes is read back in full before the next is written; since the client
    // does not read while it sends, a far larger burst could fill the socket buffers in both
    // directions and stall the two sides.
    constexpr int kMsg = 14, kBurst = 1000, kBursts = 200;
    std::vector<uint8_t> out(static_cast<size_t>(kMsg) * kBurst, 7), in(out.size());
    auto t0 = Clock::now();
    for (int b = 0; b < kBursts; ++b) {
      ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
      size_t got = 0;
      while (got < in.size()) {
        ssize_t n = ::recv(fd, in.data() + got, in.size() - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    ::close(fd);
    // Closing the client socket first makes the echo thread's recv return 0 and so ends its loop;
    // a join before that close would wait for ever.
    echo.join();
    ::close(listenFd);
    return kBurst * kBursts / seconds;
  }();
  return rate;
}

// The anchor runs first, before the network thread and the server process exist to compete for the
// machine. Server, script environment and connection live in an inner scope, so they are gone
// before the network thread is cleared.
void BM_ScriptRpcThroughput(benchmark::State& state) {
  const double raw = RawEchoMessagesPerSecond();
  Platform::Log::SetMainThread();
  // Log lines are discarded while the benchmark runs; ResetOutput at the end restores the output
  // for whatever follows.
  Platform::Log::SetOutput([](Platform::LogLevel, std::string_view) {});
  CAppClientState::IsRunning = true;
  Network::NetworkMgr_NetworkThread::Inst().Start();
  double seconds = 0;
  int64_t messages = 0;
  {
    GameServerTesting::ServerProcess server(GAMESERVER_PATH, GAMESERVER_TABLE, 7, "/dev/null", true);
    Platform::ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = {&Platform::RegisterPlatformBindings, &RegisterNetworkBindings};
    auto env = std::make_shared<Platform::ScriptEnv>(std::make_shared<NullLoader>(), options);
    // These two shapes are the signatures of `burst` and `got`, which are fetched as C++ functions
    // further down.
    env->RegisterShape<void(int32_t)>();
    env->RegisterShape<double()>();
    try {
    // Message 100 lifts the send block and sets `ready`. In every other answer the first value is
    // the sequence number given by `sent++`, and it must equal the count received so far: if
    // answer 5 is lost, 6 arrives while `got` is 5 and `inOrder` turns false for good. Neither
    // counter is reset, so the numbering runs on across iterations.
    env->Eval(R"JS(
      const R = host.GameApp.Engine.RPC;
      globalThis.conn = new R.RPCConnection();
      conn.AddUnPackFunc(100, 'Game', 'HandShakeOk', 'i');
      conn.AddUnPackFunc(200, 'Game', 'Echo', 'ihs');
      globalThis.got = 0; globalThis.inOrder = true; globalThis.ready = false;
      conn.AddLuaDispatchRpc((id, args) => {
        if (id === 100) { conn.DropSend(false); ready = true; return; }
        if (args[0] !== got) inOrder = false;
        ++got;
      });
      globalThis.sent = 0;
      const list = new R.RPCParamesList();
      // Sends n echo RPCs, numbered on from the last one sent.
      globalThis.burst = (n) => {
        for (let i = 0; i < n; ++i) {
          list.Clear(); list.Add(sent++); list.Add(7); list.Add('hi');
          R.CRPC.l_pack(200, 'ihs', conn, list);
        }
      };
    )JS");
    env->Eval("conn.Connect('127.0.0.1', " + std::to_string(server.Port()) + ")");
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // `ready` is set by the dispatch handler, which needs the queue to run, so the wait pumps
    // between its looks at the variable.
    while (env->EvalText("String(ready)") != "true" && Clock::now() < deadline)
      Network::NetworkMgr_MainThread::Inst().Loop();
    if (env->EvalText("String(ready)") != "true") {
      state.SkipWithError("no handshake from the sample server");
    } else {
      auto burst = env->Eval<std::function<void(int32_t)>>("burst");
      // `got` is a number that keeps changing, so an arrow function is fetched that reads it
      // afresh on each call. Both function handles belong to this block and are released before
      // env->Dispose().
      auto got = env->Eval<std::function<double()>>("() => got");
      constexpr int kMessages = 200000, kWindow = 20000, kBurst = 2000;
      for (auto _ : state) {
        const double base = got();
        auto t0 = Clock::now();
        int sentHere = 0;
        while (got() < base + kMessages) {
          // A new burst goes out only while fewer than 20,000 messages are unanswered, so at most
          // 21,999 are ever in flight. This keeps the pipe full without queuing all 200,000 at
          // once, and 100 bursts of 2000 hit the total exactly.
          if (sentHere < kMessages && sentHere - (got() - base) < kWindow) {
            burst(kBurst);
            sentHere += kBurst;
          }
          Network::NetworkMgr_MainThread::Inst().Loop();
          // Ends a stalled iteration after 60 s. The count below takes the answers that really
          // came, not the number asked for.
          if (Clock::now() - t0 > std::chrono::seconds(60)) break;
        }
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        messages += static_cast<int64_t>(got() - base);
      }
      if (env->EvalText("String(inOrder)") != "true") state.SkipWithError("answers lost or out of order");
    }
    } catch (const std::exception& e) {
      // An exception from the script becomes a skipped benchmark, and the shutdown below still
      // runs.
      state.SkipWithError(e.what());
    }
    env->Eval("conn.Shutdown()");
    env->Dispose();
  }
  CAppClientState::IsRunning = false;
  Network::NetworkMgr_NetworkThread::Inst().Clear();
  Platform::Log::ResetOutput();
  // Without a handshake both totals stay 0; the lower bound then gives a rate of 0 instead of 0/0.
  const double rate = messages / std::max(seconds, 1e-9);
  state.counters["msg_s"] = rate;
  state.counters["raw_msg_s"] = raw;
  state.counters["x_raw"] = rate / raw;
  state.counters["us_per_msg"] = 1e6 / rate;
}
// The server process and the network thread work outside this thread's CPU time, so real time is
// what counts.
BENCHMARK(BM_ScriptRpcThroughput)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
