// The console's log capture costs every message the game logs on the main thread, whether the
// console is open or not. Anchor: the same message through the engine's log with nobody capturing
// it (x_log_alone = anchor time / time with the capture). Goal: the capture adds under 1 us per
// message with the console closed (counter added_ns).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "devtools/QXConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using QX::Game::Tool::QXConsoleLog;

const std::string kMessage = "[JsEntry] RunJs JavaScript/main-entry.mjs 0.0132 s, 214 modules preloaded";

struct QuietLog {
  QuietLog() { Platform::Log::SetOutput([](Platform::LogLevel, std::string_view) {}); }
  ~QuietLog() { Platform::Log::ResetOutput(); }
};

// Seconds per message through the log alone, best of several rounds, once per process.
double LogAloneSeconds() {
  static const double seconds = [] {
    QuietLog quiet;
    Platform::Engine engine({.clock = std::make_shared<Platform::SteppedClock>(), .randomSeed = 1u});
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
      constexpr int kReps = 20000;
      auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < kReps; ++i) Platform::Log::Info(kMessage);
      auto t1 = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / kReps);
    }
    return best;
  }();
  return seconds;
}

void BM_LogAlone(benchmark::State& state) {
  QuietLog quiet;
  Platform::Engine engine({.clock = std::make_shared<Platform::SteppedClock>(), .randomSeed = 1u});
  for (auto _ : state) Platform::Log::Info(kMessage);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogAlone);

// Console closed: the capture keeps the entry, no output callback.
void BM_LogCapturedConsoleClosed(benchmark::State& state) {
  const double alone = LogAloneSeconds();  // before this engine's capture subscribes
  QuietLog quiet;
  Platform::Engine engine({.clock = std::make_shared<Platform::SteppedClock>(), .randomSeed = 1u});
  auto* log = Platform::GameObject::Create("Console")->AddComponent<QXConsoleLog>();
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) Platform::Log::Info(kMessage);
  auto t1 = std::chrono::steady_clock::now();
  const double per = std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  state.counters["x_log_alone"] = alone / per;
  state.counters["added_ns"] = (per - alone) * 1e9;
  state.counters["entries"] = static_cast<double>(log->m_LogList.size());
}
BENCHMARK(BM_LogCapturedConsoleClosed);

}  // namespace
