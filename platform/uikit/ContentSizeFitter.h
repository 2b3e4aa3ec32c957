#pragma once
// Sizes its own rect to the layout sizes of what is on it (a layout group, a text). Main thread only.
//
// Per axis: Unconstrained leaves the size alone; MinSize and PreferredSize set it, keeping the anchors,
// to the object's min or preferred layout size (LayoutUtility). The fitter marks its layout for rebuild
// when enabled or disabled, when a setting changes and when its rect changes size outside a layout pass.
#include "platform/engine/Component.h"
#include "platform/uikit/LayoutGroup.h"

namespace Platform {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController, public RectTransformListener {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode GetHorizontalFit() const { return m_fit[0]; }
  void SetHorizontalFit(FitMode v);
  FitMode GetVerticalFit() const { return m_fit[1]; }
  void SetVerticalFit(FitMode v);

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void OnRectTransformDimensionsChange() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FitAlongAxis(int axis);
  void SetDirty();
  FitMode m_fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
  DrivenRectTransformTracker m_tracker;
};

}  // namespace Platform
