#pragma once
// Canvas, canvas scaler and canvas group. Main thread only.
//
// This layer's canvases render in screen-space overlay mode: a root canvas (one with no canvas above it)
// covers the screen, and its world space is the screen in pixels. Its rect transform is driven: anchors
// and pivot as set, size = screen size / scale factor, centred on the screen, local scale = the scale
// factor. The runtime refreshes it in every UI rebuild phase (and when the canvas is enabled), so a
// screen size change or a scaler setting takes effect in the frame it happens. Nested canvases are plain
// parts of their root's hierarchy.
#include "platform/engine/Component.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

class CanvasScaler;
class RectTransform;

class Canvas : public Behaviour {
 public:
  // Draw order between root canvases: higher draws over lower (and is hit first).
  int sortingOrder = 0;

  // Scale factor of a root canvas without a scaler (the scaler's otherwise); at least a tiny positive value.
  float GetScaleFactor() const { return m_scaleFactor; }
  void SetScaleFactor(float factor);

  bool IsRootCanvas() const;
  Canvas* GetRootCanvas() const;
  RectTransform* GetRectTransform() const;

  // Refreshes this root canvas's rect from the screen and its scaler (no-op for a nested canvas).
  void UpdateRootRect();
  // Every canvas's rect, layout and dirty graphics, now.
  static void ForceUpdateCanvases();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_scaleFactor = 1;
};

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  // How ScaleWithScreenSize fits the reference resolution to the screen: by the width-or-height match,
  // by the smaller ratio (Expand: the whole reference shows, the canvas may be larger) or by the larger
  // one (Shrink: the canvas may be smaller than the reference).
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ConstantPixelSize: the canvas scale factor.
  float scaleFactor = 1;
  // ScaleWithScreenSize: the design resolution and the match between scaling by its width (0) and by its
  // height (1), blended logarithmically (the screen twice as wide and as high as the reference at match
  // 0.5 scales by 2).
  Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;

  float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The enabled groups on `go` and its ancestors (up to one that ignores its parents) combined.
  static bool AllowsInteraction(const GameObject* go);
  static bool AllowsRaycasts(const GameObject* go);
  static float CombinedAlpha(const GameObject* go);
};

}  // namespace Platform
