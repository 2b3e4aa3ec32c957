// Format registration: 20,000 receive formats registered on one connection, against the floor of
// putting 20,000 entries into a hash map. Reports "x_map": the registration's time as a multiple of the
// map's, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>

#include "network/rpc/RPCConnection.h"

using GameApp::Engine::RPC::LuaUnPackInfo;
using GameApp::Engine::RPC::RPCConnection;

namespace {

constexpr int kIds = 20000;

// Seconds to fill a map with kIds entries of the same shape, best of a few rounds.
double MapSeconds() {
  static const double seconds = [] {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
      auto t0 = std::chrono::steady_clock::now();
      std::unordered_map<int, std::shared_ptr<const LuaUnPackInfo>> map;
      for (int i = 0; i < kIds; ++i) {
        auto e = std::make_shared<LuaUnPackInfo>();
        e->m_szTableName = "tbl";
        e->m_szFuncName = "Rpc" + std::to_string(i);
        e->m_szArgFormat = "ihsU";
        map[100 + i] = std::move(e);
      }
      benchmark::DoNotOptimize(map);
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
  }();
  return seconds;
}

void BM_Register20000Formats(benchmark::State& state) {
  const int saved = RPCConnection::MAX_RPCID.exchange(30000);  // no "funid than" line per id
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    RPCConnection conn;
    for (int i = 0; i < kIds; ++i)
      conn.AddUnPackFunc(static_cast<int16_t>(100 + i), "tbl", "Rpc" + std::to_string(i), std::string("ihsU"));
    benchmark::DoNotOptimize(conn);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  RPCConnection::MAX_RPCID = saved;
  state.counters["x_map"] = total / static_cast<double>(state.iterations()) / MapSeconds();
  state.counters["ids/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kIds, benchmark::Counter::kIsRate);
  state.counters["map_ms"] = MapSeconds() * 1e3;
}
BENCHMARK(BM_Register20000Formats)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
