// Host cost per frame of the list, pointer, page and layout components, each beside its anchor measured
// in the same run:
//   a recycling list of 10,000 items scrolling every frame   vs  a frame that moves the same number of
//                                                                 rects by hand (the least a scroll does)
//   1,000 live components of these kinds                      vs  1,000 behaviours with an empty Update
//   layout rebuild of a 100-child grid                        vs  writing the same anchors, sizes and
//                                                                 positions straight into the rects
// and the heap allocations per frame in steady state (goal: none), counted on the benchmark's thread.
// Each anchor runs on an engine of its own that is gone before the measured scene is built (the engine
// services go to the newest engine alive).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/testing/AllocationCounter.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GridLayoutGroup.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/ScrollRect.h"
#include "platform/uikit/Selectable.h"
#include "ui/BannerWidget.h"
#include "ui/BezierPathHelper.h"
#include "ui/Joystick.h"
#include "ui/MyDrag.h"
#include "ui/MyScrollView.h"
#include "ui/ScrollSnapExtension.h"
#include "ui/UIDragMove.h"

namespace {

using namespace Platform;
constexpr double kFrame = 1.0 / 60;

struct Scene {
  std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
  std::unique_ptr<Engine> engine;
  RectTransform* canvas = nullptr;
  Scene() {
    EngineOptions o;
    o.clock = clock;
    o.randomSeed = 1;
    engine = std::make_unique<Engine>(o);
    GameObject* go = CreateUIObject("RootCanvas");
    go->AddComponent<Canvas>();
    canvas = dynamic_cast<RectTransform*>(go->GetTransform());
  }
  RectTransform* Rect(const std::string& name, Transform* parent, Vector2 size) {
    auto* rt = dynamic_cast<RectTransform*>(CreateUIObject(name, parent)->GetTransform());
    rt->SetSizeDelta(size);
    return rt;
  }
  void Step() { engine->StepFrame(kFrame); }
};

// Seconds per call of `frame`, best of a few rounds, measured once per anchor.
double SecondsPer(const std::function<void()>& frame, int reps = 2000) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i) frame();
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / reps);
  }
  return best;
}

// Times the benchmark loop and reports its seconds per iteration against the anchor and the
// allocations per iteration.
template <class F>
void Measure(benchmark::State& state, double anchorSeconds, F&& iteration) {
  int64_t allocations = static_cast<int64_t>(Platform::Testing::AllocationsOnThisThread());
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) iteration();
  auto t1 = std::chrono::steady_clock::now();
  double per = std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(state.iterations());
  state.counters["anchor_us"] = anchorSeconds * 1e6;
  state.counters["x_anchor"] = per / anchorSeconds;
  state.counters["allocs_per_iter"] =
      static_cast<double>(static_cast<int64_t>(Platform::Testing::AllocationsOnThisThread()) - allocations) / static_cast<double>(state.iterations());
}

// A 400 x 1000 vertical list view of 100-high cells (about ten in view), each an image whose colour its
// content callback sets.
struct ListScene : Scene {
  MyScrollView* list = nullptr;
  ScrollRect* scroll = nullptr;
  explicit ListScene(int items) {
    Templates::Register("BenchCell", [] {
      GameObject* go = CreateUIObject("Cell");
      dynamic_cast<RectTransform*>(go->GetTransform())->SetSizeDelta({380, 100});
      auto* image = go->AddComponent<Image>();
      auto* cell = go->AddComponent<MyCell>();
      Handle<Image> h(image);
      cell->UpdateContentCallBack = [h](int item) {
        if (Image* i = h.Get()) i->SetColor(Color(static_cast<float>(item % 7) / 7, 0, 0, 1));
      };
      return go;
    });
    RectTransform* view = Rect("List", canvas, {400, 1000});
    view->GetGameObject()->AddComponent<Image>();
    RectTransform* content = Rect("Content", view, {0, 0});
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->horizontal = false;
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    list = view->GetGameObject()->AddComponent<MyScrollView>();
    list->cellPrefab = "BenchCell";
    list->SetDataCount(items);
  }
  // Moves 37 units a frame, back to the top at the end.
  void ScrollFrame() {
    float next = list->GetScrollOffset() + 37;
    list->SetScrollOffset(next > list->GetMaxScrollOffset() ? 0 : next);
    Step();
  }
};

// A frame in which 11 rects (the list's cells) are moved by hand.
double HandMovedRectsFrame() {
  Scene scene;
  std::vector<RectTransform*> rects;
  for (int i = 0; i < 11; ++i) rects.push_back(scene.Rect("R", scene.canvas, {380, 100}));
  scene.Step();
  float y = 0;
  return SecondsPer([&] {
    y += 37;
    for (RectTransform* r : rects) r->SetAnchoredPosition({0, y});
    scene.Step();
  });
}

// A frame of an engine with a canvas and nothing else.
double EmptyFrame() {
  Scene empty;
  empty.Step();
  return SecondsPer([&] { empty.Step(); });
}

void BM_ScrollingList10000(benchmark::State& state) {
  double anchor = HandMovedRectsFrame();
  ListScene scene(10000);
  for (int i = 0; i < 120; ++i) scene.ScrollFrame();  // every cell made
  Measure(state, anchor, [&] { scene.ScrollFrame(); });
  state.counters["live_cells"] = scene.list->GetCellCount();
}
BENCHMARK(BM_ScrollingList10000);

void BM_IdleList10000(benchmark::State& state) {
  double anchor = EmptyFrame();
  ListScene scene(10000);
  scene.Step();
  Measure(state, anchor, [&] { scene.Step(); });
}
BENCHMARK(BM_IdleList10000);

// The engine's own frame, for the allocation count: what every frame above has in common.
void BM_EmptyFrame(benchmark::State& state) {
  double anchor = EmptyFrame();
  Scene empty;
  empty.Step();
  Measure(state, anchor, [&] { empty.Step(); });
}
BENCHMARK(BM_EmptyFrame);

// 1,000 components: 125 each of the joystick, joystick background, draggable image, drag-move panel,
// button helper, page snap (with its scroll rect), banner (with its scroll rect and dots) and curve
// layout (120 samples, drawn every frame).
struct ComponentScene : Scene {
  ComponentScene() {
    RectTransform* points = Rect("Points", canvas, {10, 10});
    std::vector<Handle<Transform>> controls;
    for (int i = 0; i < 4; ++i) {
      RectTransform* p = Rect("P", points, {1, 1});
      p->SetAnchoredPosition({static_cast<float>(i) * 100, static_cast<float>(i % 2) * 300});
      controls.emplace_back(p);
    }
    for (int i = 0; i < 125; ++i) {
      Rect("Knob", canvas, {100, 100})->GetGameObject()->AddComponent<Joystick>()->moveRange = 50;
      Rect("Pad", canvas, {100, 100})->GetGameObject()->AddComponent<JoystickBgHelper>();
      RectTransform* img = Rect("Drag", canvas, {100, 100});
      img->GetGameObject()->AddComponent<MyDrag>()->canvas = canvas;
      Rect("Move", canvas, {100, 100})->GetGameObject()->AddComponent<UIDragMove>();
      Rect("Btn", canvas, {100, 100})->GetGameObject()->AddComponent<BtnHelper>();

      RectTransform* snapView = Rect("Snap", canvas, {400, 300});
      RectTransform* snapContent = Rect("Content", snapView, {1200, 300});
      snapView->GetGameObject()->AddComponent<ScrollRect>()->SetContent(snapContent);
      snapView->GetGameObject()->AddComponent<ScrollSnapExtension>();

      RectTransform* banner = Rect("Banner", canvas, {400, 300});
      RectTransform* pages = Rect("Pages", banner, {400, 300});
      RectTransform* dots = Rect("Dots", banner, {100, 20});
      auto* group = dots->GetGameObject()->AddComponent<ToggleGroup>();
      for (int p = 0; p < 3; ++p) {
        Rect("Page", pages, {10, 10});
        Rect("Dot", dots, {10, 10})->GetGameObject()->AddComponent<Toggle>()->SetGroup(group);
      }
      auto* bannerScroll = banner->GetGameObject()->AddComponent<ScrollRect>();
      bannerScroll->SetContent(pages);
      bannerScroll->inertia = false;
      banner->GetGameObject()->AddComponent<BannerWidget>();

      RectTransform* curve = Rect("Curve", canvas, {100, 100});
      for (int c = 0; c < 3; ++c) Rect("Child", curve, {10, 10});
      curve->GetGameObject()->AddComponent<BezierPathHelper>()->points = controls;
    }
  }
};

class EmptyUpdate : public Behaviour {
 protected:
  void Update() override {}
};

void BM_ThousandComponents(benchmark::State& state) {
  double anchor = 0;
  {
    Scene bare;
    for (int i = 0; i < 1000; ++i) GameObject::Create("o")->AddComponent<EmptyUpdate>();
    bare.Step();
    anchor = SecondsPer([&] { bare.Step(); }, 500);
  }
  ComponentScene scene;
  for (int i = 0; i < 400; ++i) scene.Step();  // past the banners' first auto-advance: steady state
  Measure(state, anchor, [&] { scene.Step(); });
}
BENCHMARK(BM_ThousandComponents);

// A 1100 x 1100 grid group of 100 children in 100 x 100 cells.
struct GridScene : Scene {
  RectTransform* root = nullptr;
  std::vector<RectTransform*> kids;
  GridScene() {
    root = Rect("Grid", canvas, {1100, 1100});
    auto* grid = root->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->SetSpacing({10, 10});
    for (int i = 0; i < 100; ++i) kids.push_back(Rect("Cell", root, {1, 1}));
    Step();
  }
};

void BM_GridRebuild100(benchmark::State& state) {
  double anchor = 0;
  {
    GridScene hand;
    anchor = SecondsPer([&] {
      for (size_t i = 0; i < hand.kids.size(); ++i) {
        RectTransform* r = hand.kids[i];
        r->SetAnchorMin({0, 1});
        r->SetAnchorMax({0, 1});
        r->SetSizeDelta({100, 100});
        r->SetAnchoredPosition({static_cast<float>(i % 10) * 110 + 50, -static_cast<float>(i / 10) * 110 - 50});
      }
    });
  }
  GridScene scene;
  Measure(state, anchor, [&] { LayoutRebuilder::ForceRebuildLayoutImmediate(scene.root); });
}
BENCHMARK(BM_GridRebuild100);

}  // namespace
