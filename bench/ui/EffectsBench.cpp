// Per-frame host cost of 1,000 live shader-property components and of the fog node's sequence, with
// allocations per frame in steady state (goal: none).
//
// Anchors, measured in the same run: for the effects, the same frame with 1,000 images whose late step
// does nothing (x_empty_frame = anchor time / effect frame time); for the fog, the same nodes each running
// one plain scale tween for the sequence's length (x_one_tween = anchor time / sequence frame time).
// added_allocs/frame is what the measured work allocates beyond its anchor's frame (the engine's own).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/testing/AllocationCounter.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Material.h"
#include "platform/uikit/Tweens.h"
#include "platform/uikit/UiRuntime.h"
#include "ui/shaderanims/FogPlayerNodeAni.h"
#include "ui/shaderanims/ImageWithUIFadeTail.h"
#include "ui/shaderanims/SAPFlowLight.h"
#include "ui/shaderanims/SAPSoftDissolve.h"
#include "ui/shaderanims/SAPUIFadeTail.h"
#include "ui/shaderanims/SAPUIWithFog.h"
#include "ui/shaderanims/SAPUVNoise.h"

namespace {

using namespace Platform;
using namespace UIShaderFuncExtend::ShaderAnims;

constexpr int kComponents = 1000;
constexpr int kFogNodes = 100;
constexpr double kFrame = 1.0 / 60;

std::shared_ptr<Shader> EffectShader() {
  std::vector<Shader::Property> props;
  for (const char* v : {"_UVFlowTex_ST", "_UVFlowCtrl", "_NoiseSpeed", "_FadeTailCtrl", "_FogTex_ST", "_FogMaskTex_ST",
                        "_UVnoiseCtrl", "_UVnoiseMaskTex_ST", "_WSOffsetValue"})
    props.emplace_back(v, ShaderPropertyType::Vector);
  for (const char* f : {"_DissolveFactor", "_softness", "_FogDensityScale", "_Width"})
    props.emplace_back(f, ShaderPropertyType::Float);
  props.emplace_back("_EageColor", ShaderPropertyType::Color);
  props.emplace_back("_FogColor", ShaderPropertyType::Color);
  return Shader::Create("Bench/UIEffects", std::move(props));
}

class EmptyLate : public Behaviour {
 protected:
  void LateUpdate() override {}
};

struct Quiet {
  Quiet() { Log::SetOutput([](LogLevel, std::string_view) {}); }
  ~Quiet() { Log::ResetOutput(); }
};

// An engine with kComponents images under a canvas, each carrying what `add` puts on it.
struct Screen {
  explicit Screen(const std::function<void(GameObject*, const std::shared_ptr<Material>&, int)>& add) {
    GameObject* canvas = CreateUIObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto shared = std::make_shared<Material>(EffectShader());
    for (int i = 0; i < kComponents; ++i) {
      GameObject* go = CreateUIObject("Item", canvas->GetTransform());
      go->SetActive(false);
      add(go, shared, i);
      go->SetActive(true);
    }
    for (int i = 0; i < 10; ++i) engine.StepFrame(kFrame);  // first frames, private copies, rebuilds
  }
  Quiet quiet;
  Engine engine{{.clock = std::make_shared<SteppedClock>(), .randomSeed = 1u}};
};

// Seconds per frame and allocations per frame over `frames` frames.
std::pair<double, double> Measure(Engine& engine, int frames) {
  const uint64_t before = Platform::Testing::AllocationsOnThisThread();
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine.StepFrame(kFrame);
  auto t1 = std::chrono::steady_clock::now();
  return {std::chrono::duration<double>(t1 - t0).count() / frames,
          static_cast<double>(Platform::Testing::AllocationsOnThisThread() - before) / frames};
}

void AddEffect(GameObject* go, const std::shared_ptr<Material>& shared, int i) {
  switch (i % 6) {
    case 0: go->AddComponent<Image>()->SetMaterial(shared); go->AddComponent<SAPFlowLight>(); break;
    case 1: {
      go->AddComponent<Image>()->SetMaterial(shared);
      auto* d = go->AddComponent<SAPSoftDissolve>();
      d->m_IsUse_DissolveFactor = d->m_IsUse_Width = d->m_IsUse_EageColor = true;
      break;
    }
    case 2: go->AddComponent<Image>()->SetMaterial(shared); go->AddComponent<SAPUIFadeTail>(); break;
    case 3: go->AddComponent<ImageWithUIFadeTail>()->SetMaterial(shared); break;
    case 4: go->AddComponent<Image>()->SetMaterial(shared); go->AddComponent<SAPUIWithFog>(); break;
    default: go->AddComponent<Image>()->SetMaterial(shared); go->AddComponent<SAPUVNoise>(); break;
  }
}

// Best seconds per frame of the anchor, and its allocations per frame (the engine's own frame work).
std::pair<double, double> EmptyFrame() {
  static const std::pair<double, double> anchor = [] {
    Screen screen([](GameObject* go, const std::shared_ptr<Material>& m, int) {
      go->AddComponent<Image>()->SetMaterial(m);
      go->AddComponent<EmptyLate>();
    });
    std::pair<double, double> best{1e9, 0};
    for (int round = 0; round < 10; ++round) {
      auto r = Measure(screen.engine, 200);
      if (r.first < best.first) best = r;
    }
    return best;
  }();
  return anchor;
}

void BM_EmptyLateFrame1000(benchmark::State& state) {
  Screen screen([](GameObject* go, const std::shared_ptr<Material>& m, int) {
    go->AddComponent<Image>()->SetMaterial(m);
    go->AddComponent<EmptyLate>();
  });
  const uint64_t before = Platform::Testing::AllocationsOnThisThread();
  for (auto _ : state) screen.engine.StepFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * kComponents);
  state.counters["allocs/frame"] =
      static_cast<double>(Platform::Testing::AllocationsOnThisThread() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyLateFrame1000);

void BM_ShaderEffectsFrame1000(benchmark::State& state) {
  const auto [anchor, anchorAllocs] = EmptyFrame();
  Screen screen(&AddEffect);
  double seconds = 0, allocs = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    auto [s, a] = Measure(screen.engine, 10);
    seconds += s;
    allocs += a;
    ++rounds;
  }
  state.SetItemsProcessed(state.iterations() * 10 * kComponents);
  const double perFrame = seconds / static_cast<double>(rounds);
  state.counters["frame_us"] = perFrame * 1e6;
  state.counters["x_empty_frame"] = anchor / perFrame;
  state.counters["allocs/frame"] = allocs / static_cast<double>(rounds);
  // Goal 0: what the effects add to the engine's own frame allocations.
  state.counters["added_allocs/frame"] = allocs / static_cast<double>(rounds) - anchorAllocs;
}
BENCHMARK(BM_ShaderEffectsFrame1000);

// kFogNodes nodes under a map, each with a target; `play` starts one run on a node.
struct FogScene {
  FogScene() {
    Transform* map = GameObject::Create("Map")->GetTransform();
    UiRuntime::Get();
    for (int i = 0; i < kFogNodes; ++i) {
      Transform* target = GameObject::Create("Target", map)->GetTransform();
      target->SetLocalPosition({100.0f + i, 50, 0});
      auto* fog = GameObject::Create("Node", map)->AddComponent<FogPlayerNodeAni>();
      fog->Target = target;
      fog->upScale = 1.2f;
      fog->prepareScaleCurve = fog->attackMoveCurve = fog->backMoveCurve =
          std::make_shared<AnimationCurve>(AnimationCurve::EaseInOut(0, 0, 1, 1));
      nodes.push_back(fog);
    }
    engine.StepFrame(kFrame);  // origins
  }
  Quiet quiet;
  Engine engine{{.clock = std::make_shared<SteppedClock>(), .randomSeed = 1u}};
  std::vector<FogPlayerNodeAni*> nodes;
};

// Frames of a whole run (3.7 s), runs started outside the measured frames.
std::pair<double, double> RunFog(FogScene& scene, const std::function<Tween(FogPlayerNodeAni*)>& play) {
  std::vector<Tween> runs;
  for (FogPlayerNodeAni* n : scene.nodes) runs.push_back(play(n));
  const int frames = static_cast<int>(3.7 / kFrame);
  auto r = Measure(scene.engine, frames);
  for (Tween& t : runs) t.Kill();
  return r;
}

Tween PlainScale(FogPlayerNodeAni* n) { return Tweens::DOScale(n->GetTransform(), 1.2f, 3.7f); }

std::pair<double, double> OneTweenFrame() {
  static const std::pair<double, double> anchor = [] {
    FogScene scene;
    std::pair<double, double> best{1e9, 0};
    for (int round = 0; round < 5; ++round) {
      auto r = RunFog(scene, &PlainScale);
      if (r.first < best.first) best = r;
    }
    return best;
  }();
  return anchor;
}

void BM_FogSequenceFrame100(benchmark::State& state) {
  const auto [anchor, anchorAllocs] = OneTweenFrame();
  FogScene scene;
  double seconds = 0, allocs = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    auto [s, a] = RunFog(scene, [](FogPlayerNodeAni* n) { return n->PlayAnimation(); });
    seconds += s;
    allocs += a;
    ++rounds;
  }
  const double perFrame = seconds / static_cast<double>(rounds);
  state.counters["frame_us"] = perFrame * 1e6;
  state.counters["x_one_tween"] = anchor / perFrame;
  state.counters["allocs/frame"] = allocs / static_cast<double>(rounds);
  state.counters["added_allocs/frame"] = allocs / static_cast<double>(rounds) - anchorAllocs;
}
BENCHMARK(BM_FogSequenceFrame100)->Iterations(20);

}  // namespace
