/*
 * Creates and tears down the UI runtime of the current engine and does its work in each frame. Get
 * builds the object, Awake connects it to the engine's phases, and OnDestroy undoes those
 * connections. Between frames, canvases, graphics and layout roots register or mark themselves in
 * handle lists; Rebuild then works through them in a fixed order. Handles let any listed object
 * die without unregistering first.
 */
#include "platform/uikit/UiRuntime.h"

#include <algorithm>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Layout.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/ScreenPainter.h"

namespace Platform {
namespace {
Handle<UiRuntime> g_runtime;
// Kept beside the handle so that a runtime made for another engine is not returned by Find.
Engine* g_runtimeEngine = nullptr;
// Set while Get builds the runtime; g_runtime is still unset then, and a nested Get would
// otherwise make a second one.
bool g_making = false;

// Copies out the live pointers in list order. Dead handles are skipped but stay in the list.
template <class T>
std::vector<T*> Alive(std::vector<Handle<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (auto& h : list) {
    if (T* p = h.Get()) out.push_back(p);
  }
  return out;
}
}  // namespace

UiRuntime::UiRuntime() = default;
UiRuntime::~UiRuntime() {
  // The manager is a member and dies with this object, so it must not remain the current one.
  if (TweenManager* current = &TweenManager::Current(); current == &m_tweens) TweenManager::SetCurrent(nullptr);
}

UiRuntime* UiRuntime::Find() {
  UiRuntime* ui = g_runtime.Get();
  if (ui && g_runtimeEngine == Engine::Current()) return ui;
  return nullptr;
}

UiRuntime* UiRuntime::Get() {
  if (UiRuntime* ui = Find()) return ui;
  Engine* engine = Engine::Current();
  if (!engine || g_making) return nullptr;
  g_making = true;
  GameObject* go = GameObject::Create("EventSystem");
  Object::DontDestroyOnLoad(go);
  UiRuntime* ui = go->AddComponent<UiRuntime>();
  go->AddComponent<EventSystem>();
  g_runtime = ui;
  g_runtimeEngine = engine;
  g_making = false;
  return ui;
}

EventSystem* UiRuntime::GetEventSystem() const { return GetComponent<EventSystem>(); }

void UiRuntime::Awake() {
  Engine& engine = GetGameObject()->GetWorld().GetEngine();
  TweenManager::SetCurrent(&m_tweens);
  // The hooks hold a handle: a hook list snapshot may outlive this component by part of a phase.
  Handle<UiRuntime> self(this);
  // The event system is looked up on each run because Get adds that component only after this one.
  m_hooks.push_back(engine.AddPhaseHook(FramePhase::Input, [self] {
    UiRuntime* ui = self.Get();
    if (EventSystem* es = ui ? ui->GetEventSystem() : nullptr; es && es->IsActiveAndEnabled()) es->ProcessInput();
  }));
  m_hooks.push_back(engine.AddPhaseHook(FramePhase::Tweens, [self] {
    if (UiRuntime* ui = self.Get()) ui->m_tweens.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  }));
  m_hooks.push_back(engine.AddPhaseHook(FramePhase::UIRebuild, [self] {
    if (UiRuntime* ui = self.Get()) ui->Rebuild();
  }));
  m_screenToken = engine.GetDevice().ScreenSizeChanged().Add([self](int, int) {
    UiRuntime* ui = self.Get();
    if (!ui) return;
    for (Canvas* c : ui->Canvases()) {
      if (c->IsActiveAndEnabled()) c->UpdateRootRect();
    }
  });
  ScreenPainter::Install(engine);
}

void UiRuntime::OnDestroy() {
  Engine& engine = GetGameObject()->GetWorld().GetEngine();
  // Hooks go before the tweens are killed, so no phase starts new work on a runtime being torn
  // down.
  for (int64_t token : m_hooks) engine.RemovePhaseHook(token);
  m_hooks.clear();
  engine.GetDevice().ScreenSizeChanged().Remove(m_screenToken);
  m_screenToken = 0;
  ScreenPainter::Uninstall(engine);
  m_tweens.KillAll();
  if (&TweenManager::Current() == &m_tweens) TweenManager::SetCurrent(nullptr);
  // Another runtime may already have taken the globals; only the owner clears them.
  if (g_runtime.Get() == this) {
    g_runtime.Reset();
    g_runtimeEngine = nullptr;
  }
}

void UiRuntime::RegisterCanvas(Canvas* canvas) {
  for (auto& c : m_canvases) {
    // Registering twice keeps the first position, so the order stays that of first registration.
    if (c.Get() == canvas) return;
  }
  m_canvases.emplace_back(canvas);
}
void UiRuntime::UnregisterCanvas(Canvas* canvas) {
  // Also sweeps out handles whose canvas died without unregistering.
  std::erase_if(m_canvases, [canvas](const Handle<Canvas>& c) { return !c.IsAlive() || c.Get() == canvas; });
}
std::vector<Canvas*> UiRuntime::Canvases() const { return Alive(const_cast<std::vector<Handle<Canvas>>&>(m_canvases)); }

void UiRuntime::RegisterGraphic(Graphic* graphic) {
  for (auto& g : m_graphics) {
    if (g.Get() == graphic) return;
  }
  m_graphics.emplace_back(graphic);
}
void UiRuntime::UnregisterGraphic(Graphic* graphic) {
  std::erase_if(m_graphics, [graphic](const Handle<Graphic>& g) { return !g.IsAlive() || g.Get() == graphic; });
}
std::vector<Graphic*> UiRuntime::Graphics() const {
  return Alive(const_cast<std::vector<Handle<Graphic>>&>(m_graphics));
}

void UiRuntime::MarkGraphicDirty(Graphic* graphic) {
  // The flag on the graphic replaces a search of the list, so marking the same graphic many times
  // in a frame stays cheap.
  if (!graphic || graphic->m_queued) return;
  graphic->m_queued = true;
  m_dirtyGraphics.emplace_back(graphic);
}

void UiRuntime::MarkLayoutForRebuild(RectTransform* rect) {
  for (auto& r : m_dirtyLayouts) {
    if (r.Get() == rect) return;
  }
  m_dirtyLayouts.emplace_back(rect);
}

void UiRuntime::RebuildLayouts() {
  // Layout may mark more rects; those wait for the next frame rather than loop here. The list is swapped
  // with a spare so steady frames allocate nothing (a nested rebuild takes a list of its own).
  std::vector<Handle<RectTransform>> local;
  // At depth 1 the spare is free. A rebuild started from within another must not touch it, since
  // the outer loop is still iterating over it.
  std::vector<Handle<RectTransform>>& roots = m_rebuildDepth == 1 ? m_layoutSpare : local;
  roots.swap(m_dirtyLayouts);
  for (auto& r : roots) {
    RectTransform* rt = r.Get();
    // The mark of an inactive rect is dropped, not carried over to the next frame.
    if (!rt || !rt->GetGameObject()->ActiveInHierarchy()) continue;
    // Caught per root, so one failing layout does not keep the others from being laid out.
    try {
      LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    } catch (...) {
      LogCaughtException(std::current_exception(), rt->Describe());
    }
  }
  roots.clear();
}

// The order matters: canvas rects feed the layouts, and layouts can dirty graphics. The graphic
// list is taken only after the layouts ran, so graphics they mark are rebuilt in the same pass.
void UiRuntime::Rebuild() {
  ++m_rebuildDepth;
  struct Depth {
    int& depth;
    // Runs on every way out, exceptions included; a depth left too high would make later rebuilds
    // pass over the spares.
    ~Depth() { --depth; }
  } depth{m_rebuildDepth};
  // By index: a canvas made while another follows the screen joins the list.
  for (size_t i = 0; i < m_canvases.size(); ++i) {
    Canvas* c = m_canvases[i].Get();
    if (c && c->IsActiveAndEnabled()) c->UpdateRootRect();
  }
  RebuildLayouts();
  std::vector<Handle<Graphic>> local;
  std::vector<Handle<Graphic>>& dirty = m_rebuildDepth == 1 ? m_graphicSpare : local;
  dirty.swap(m_dirtyGraphics);
  for (auto& h : dirty) {
    Graphic* g = h.Get();
    if (!g) continue;
    // Cleared before the rebuild, so a graphic that marks itself again is queued for the next
    // pass. It is cleared for disabled graphics too, or later marks would be ignored.
    g->m_queued = false;
    if (!g->IsActiveAndEnabled()) continue;  // rebuilt when enabled again
    try {
      g->RebuildIfDirty();
    } catch (...) {
      LogCaughtException(std::current_exception(), g->Describe());
    }
  }
  dirty.clear();
}

}  // namespace Platform
