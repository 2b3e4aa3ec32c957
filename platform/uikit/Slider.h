#pragma once
// A slider: a value between a minimum and a maximum, shown by a fill rect and a handle whose anchors follow
// the normalized value, set from code or by pressing and dragging on the handle area. Main thread only.
//
// Only the horizontal, left-to-right direction exists: the fill spans from the left edge of its parent to
// the value, the handle sits at the value. The handle area is the handle's parent (else the fill's
// parent); a press or drag there sets the value from the pointer's x position in that rect, clamped.
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/uikit/Selectable.h"

namespace Platform {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  // Raised with the new value, only when the value really changes (also when a range or wholeNumbers
  // change moves it).
  Event<float> onValueChanged;

  float GetMinValue() const { return m_minValue; }
  void SetMinValue(float v);
  float GetMaxValue() const { return m_maxValue; }
  void SetMaxValue(float v);
  bool GetWholeNumbers() const { return m_wholeNumbers; }
  void SetWholeNumbers(bool v);

  float GetValue() const { return m_value; }
  // Clamped into the range (either order of the bounds), rounded when wholeNumbers; NaN counts as the
  // minimum.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value's place in the range, 0 to 1 (0 for an empty range).
  float GetNormalizedValue() const;
  void SetNormalizedValue(float v);

  RectTransform* GetFillRect() const { return m_fillRect.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* GetHandleRect() const { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  bool MayDrag(const PointerEventData& eventData) const;
  void UpdateDrag(const PointerEventData& eventData);

  float m_minValue = 0;
  float m_maxValue = 1;
  bool m_wholeNumbers = false;
  float m_value = 0;
  Handle<RectTransform> m_fillRect;
  Handle<RectTransform> m_handleRect;
};

}  // namespace Platform
