/*
 * Resizes its own rect to its layout size, one axis at a time. Setters, enabling and outside size
 * changes mark the layout for rebuild, and the layout pass then calls the horizontal step before
 * the vertical one.
 */
#include "platform/uikit/ContentSizeFitter.h"

#include "platform/uikit/UiRuntime.h"

namespace Platform {

void ContentSizeFitter::SetHorizontalFit(FitMode v) {
  if (m_fit[0] == v) return;
  m_fit[0] = v;
  SetDirty();
}
void ContentSizeFitter::SetVerticalFit(FitMode v) {
  if (m_fit[1] == v) return;
  m_fit[1] = v;
  SetDirty();
}

void ContentSizeFitter::FitAlongAxis(int axis) {
  auto* rect = dynamic_cast<RectTransform*>(GetTransform());
  if (!rect) return;
  FitMode fit = m_fit[axis];
  if (fit == FitMode::Unconstrained) return;
  m_tracker.Add(this, rect, axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
  float size = 0;
  if (axis == 0)
    size = fit == FitMode::MinSize ? LayoutUtility::GetMinWidth(rect) : LayoutUtility::GetPreferredWidth(rect);
  else
    size = fit == FitMode::MinSize ? LayoutUtility::GetMinHeight(rect) : LayoutUtility::GetPreferredHeight(rect);
  rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
  // Cleared in the horizontal step alone, since clearing again in the vertical one would drop the
  // width entry just added.
  m_tracker.Clear();
  FitAlongAxis(0);
}
void ContentSizeFitter::SetLayoutVertical() { FitAlongAxis(1); }

void ContentSizeFitter::SetDirty() {
  if (!IsActiveAndEnabled()) return;
  LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(GetTransform()));
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
  // Fitting changes the rect itself, so marking during a rebuild would ask for another one each
  // time.
  if (!LayoutRebuilder::IsRebuilding()) SetDirty();
}

void ContentSizeFitter::OnEnable() {
  UiRuntime::Get();
  SetDirty();
}

void ContentSizeFitter::OnDisable() {
  m_tracker.Clear();
  // SetDirty ignores a fitter that is not active and enabled, so the mark is made directly here.
  LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(GetTransform()));
}

}  // namespace Platform
