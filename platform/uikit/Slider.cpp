/*
 * Keeps a value inside a range and shows it through the anchors of a fill and a handle rect. A
 * pointer position becomes a fraction of the track's width, then a value between the two limits.
 * Changes to the range or to whole numbers send the current value through Clamp again.
 */
#include "platform/uikit/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/RectTransform.h"

namespace Platform {

void Slider::SetMinValue(float v) {
  if (v == m_minValue) return;
  m_minValue = v;
  Set(m_value, true);
  // Needed even when the value stays: 5 sits at 0.5 in 0..10 but at 0.25 in 0..20.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (v == m_maxValue) return;
  m_maxValue = v;
  Set(m_value, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  if (v == m_wholeNumbers) return;
  m_wholeNumbers = v;
  Set(m_value, true);
  UpdateVisuals();
}

// The limits may be given in either order; NaN becomes m_minValue.
float Slider::Clamp(float v) const {
  const float lo = std::fmin(m_minValue, m_maxValue);
  const float hi = std::fmax(m_minValue, m_maxValue);
  const float out = std::isnan(v) ? m_minValue : std::clamp(v, lo, hi);
  if (!m_wholeNumbers) return out;
  // Rounding must not leave the range: take the nearest whole number inside it (none: keep the value).
  float whole = std::round(out);
  // In 0.2..2.6, 2.6 rounds to 3 and comes back to 2, while 0.2 rounds to 0 and goes up to 1. In
  // 0.2..0.8 no whole number fits, so 0.5 stays.
  if (whole > hi) whole = std::floor(hi);
  if (whole < lo) whole = std::ceil(lo);
  return whole >= lo && whole <= hi ? whole : out;
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  // Compared after clamping, so pushing further past an end raises nothing.
  if (next == m_value) return;
  m_value = next;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(m_value);
}

float Slider::GetNormalizedValue() const {
  const float span = m_maxValue - m_minValue;
  if (span == 0 || !std::isfinite(span)) return 0;
  // A reversed range works too: 7.5 in 10..0 gives -2.5 / -10 = 0.25.
  return std::clamp((m_value - m_minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
  const float t = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  SetValue(m_minValue + (m_maxValue - m_minValue) * t);
}

void Slider::SetFillRect(RectTransform* rect) {
  m_fillRect = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  m_handleRect = rect;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = GetNormalizedValue();
  if (RectTransform* fill = m_fillRect.Get()) {
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({n, 1});
  }
  if (RectTransform* handle = m_handleRect.Get()) {
    handle->SetAnchorMin({n, 0});
    handle->SetAnchorMax({n, 1});
  }
}

bool Slider::MayDrag(const PointerEventData& e) const { return e.button == PointerButton::Left && IsInteractable(); }

void Slider::OnPointerDown(PointerEventData& e) {
  if (!MayDrag(e)) return;
  Selectable::OnPointerDown(e);
  UpdateDrag(e);
}

// The value follows the pointer from the first pixel of a drag.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  // Asked on every move, so a slider that stops being interactable no longer follows the drag.
  if (MayDrag(e)) UpdateDrag(e);
}

// The track is the handle's parent, or the fill's parent when there is no handle parent; with
// neither, the pointer changes nothing.
void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = nullptr;
  if (RectTransform* handle = m_handleRect.Get()) area = handle->GetParentRectTransform();
  if (!area) {
    if (RectTransform* fill = m_fillRect.Get()) area = fill->GetParentRectTransform();
  }
  if (!area) return;
  const Rect rect = area->GetRect();
  if (!(rect.width > 0)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, local)) return;
  // rect.x is the left edge in local space: with x -100 and width 200, a local x of 50 gives 0.75.
  SetNormalizedValue((local.x - rect.x) / rect.width);
}

}  // namespace Platform
