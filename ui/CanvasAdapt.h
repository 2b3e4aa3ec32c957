#pragma once
// Fits screens designed for one portrait resolution to the device's aspect ratio. Main thread only.
//
// On the root canvas, with its canvas scaler (design resolution = the scaler's reference resolution).
// An adaptation runs at creation and whenever the canvas's rect changes size, when the screen's aspect
// (width / height) moved by more than 0.01 since the last one: it resets (match 0, old bars destroyed,
// the stretched children's insets 0), then
//   wide screens (w / h >= 0.6): match the design height (1); the spare width on each side,
//     side = (designHeight / h x w - designWidth) / 2, insets the stretched children left and right and
//     is covered by two black bars (none when side <= 0);
//   tall screens (h / w >= 2.5): the spare height at the width-matched scale, top = (h - 2.5 w) /
//     (w / designWidth), insets them at the top and is covered by one black bar;
// and calls AdaptCallback. Stretched children: the canvas's direct children anchored (0, 0) .. (1, 1)
// (within 1e-10 squared), except "Mask". The bars ("Image" objects with black images, which catch
// pointer events) live under a "Mask" object made on first need as the canvas's last child, covering it.
//
// Without a canvas scaler on the object nothing ever happens. A zero-sized screen is skipped. An
// adaptation never runs inside another: a size change it causes (from its callback) is adapted after it.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RectTransform.h"

class CanvasAdapt : public Platform::Behaviour, public Platform::RectTransformListener {
 public:
  const float m_MaxHeightWidthRate = 2.5f;
  Platform::Handle<Platform::CanvasScaler> m_Scaler;
  float m_DesignWidth = 0;
  float m_DesignHeight = 0;
  float m_AdaptScreenRate = 0;
  Platform::Handle<Platform::RectTransform> m_MaskRoot;
  std::vector<Platform::Handle<Platform::RectTransform>> m_MaskImgRects;
  std::function<void()> AdaptCallback;

  void OnRectTransformDimensionsChange() override;

 protected:
  void Awake() override;
  void OnDestroy() override { m_Scaler.Reset(); }

 private:
  void Adapt();
  void AdaptOnce();
  void SetStretchedInsets(float left, float bottom, float right, float top);
  void DestroyBars();
  Platform::RectTransform* GetMaskRoot();
  Platform::RectTransform* MakeBar(Platform::RectTransform* parent, Platform::Vector2 anchorMin,
                                   Platform::Vector2 anchorMax, Platform::Vector2 pivot);
  bool m_adapting = false;
  bool m_again = false;
};
