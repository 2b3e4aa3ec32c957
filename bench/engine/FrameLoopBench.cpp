// Frame cost: idle behaviours must cost nothing per frame; busy ones and waiting routines little.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using namespace Platform;

class Idle : public Behaviour {};
class Busy : public Behaviour {
 public:
  int n = 0;
  void Update() override { ++n; }
};
class Waiter : public Behaviour {
 public:
  void Start() override { StartCoroutine(Loop()); }
  Routine Loop() {
    while (true) co_await WaitForSeconds(10);
  }
};

template <class T>
void Frames(benchmark::State& state) {
  auto clock = std::make_shared<SteppedClock>();
  Engine engine({.clock = clock, .randomSeed = 1u});
  for (int i = 0; i < state.range(0); ++i) GameObject::Create("o")->AddComponent<T>();
  engine.StepFrame(0.016);
  for (auto _ : state) engine.StepFrame(0.016);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Frames<Idle>)->Arg(0)->Arg(10000);
BENCHMARK(Frames<Busy>)->Arg(1000)->Arg(10000);
BENCHMARK(Frames<Waiter>)->Arg(1000);

void StartAndStopRoutine(benchmark::State& state) {
  auto clock = std::make_shared<SteppedClock>();
  Engine engine({.clock = clock, .randomSeed = 1u});
  auto* w = GameObject::Create("o")->AddComponent<Idle>();
  for (auto _ : state) {
    RoutineHandle h = w->StartCoroutine([]() -> Routine { co_await WaitForNextFrame(); }());
    w->StopCoroutine(h);
  }
}
BENCHMARK(StartAndStopRoutine);

}  // namespace
