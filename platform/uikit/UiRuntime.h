#pragma once
// The UI layer's per-engine runtime. Main thread only.
//
// Lives as two components (UiRuntime and EventSystem) on a scene object named "EventSystem" that is
// kept across scene loads; it is made on first need (the first canvas, graphic, tween or injected
// pointer event of an engine) and goes with the engine. It hooks into the engine's frame:
//   input phase      the event system processes the pointer input injected since the last frame;
//   tweens phase     the tween manager advances (game time by the frame delta, real time unscaled);
//   UI rebuild phase root canvases follow the screen size and their scalers, the layouts marked for
//                    rebuild are laid out, then the graphics marked dirty rebuild their meshes.
// A screen size change (Screen::SetResolution) also updates the root canvases at once, so their rects
// (and the components listening to them) follow within the call.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/Tween.h"

namespace Platform {

class Canvas;
class EventSystem;
class Graphic;
class RectTransform;

class UiRuntime : public Behaviour {
 public:
  UiRuntime();
  ~UiRuntime() override;

  // The runtime of the current engine, made when missing; null without an engine.
  static UiRuntime* Get();
  // The runtime if it exists (never makes one).
  static UiRuntime* Find();

  TweenManager& GetTweens() { return m_tweens; }
  EventSystem* GetEventSystem() const;

  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  // Enabled canvases, in enabling order.
  std::vector<Canvas*> Canvases() const;

  void RegisterGraphic(Graphic* graphic);
  void UnregisterGraphic(Graphic* graphic);
  // Enabled graphics, in enabling order.
  std::vector<Graphic*> Graphics() const;
  void MarkGraphicDirty(Graphic* graphic);
  void MarkLayoutForRebuild(RectTransform* rect);

  // What the UI rebuild phase runs: canvases, layout, dirty graphics.
  void Rebuild();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void RebuildLayouts();
  TweenManager m_tweens;
  std::vector<Handle<Canvas>> m_canvases;
  std::vector<Handle<Graphic>> m_graphics;
  std::vector<Handle<Graphic>> m_dirtyGraphics;
  std::vector<Handle<RectTransform>> m_dirtyLayouts;
  std::vector<Handle<Graphic>> m_graphicSpare;          // swapped with the dirty lists each rebuild
  std::vector<Handle<RectTransform>> m_layoutSpare;
  int m_rebuildDepth = 0;
  std::vector<int64_t> m_hooks;
  int64_t m_screenToken = 0;
};

}  // namespace Platform
