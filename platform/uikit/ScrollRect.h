#pragma once
// The scroll rect: moves a content rect inside a viewport by drags and scroll-wheel input, with elastic
// or clamped ends and inertia. Main thread only.
//
// Geometry: the viewport is `viewport`, or this object's own rect when none is set; the content's bounds
// are its four corners seen from the viewport. A content smaller than the viewport along an axis counts
// as the viewport's size there, placed by the content's pivot (so it rests against the edge its pivot
// names). Moving the content changes its anchored position; that assumes the content's parent is the
// viewport (or has no scale or rotation against it), as in every scroll view.
//
// Normalized position per axis: 0 when the content's left (bottom) edge is at the viewport's, 1 when its
// right (top) edge is at the viewport's; a content no larger than the viewport reads 0 (or 1 when it
// overhangs on the left / bottom). Setting it moves the content at once and zeroes that axis's velocity.
//
// Dragging (left button only): begin-drag records the pointer in the viewport's space and the content
// position; every drag moves the content by the pointer's movement since then. Past an end, an elastic
// rect lets the content follow with a growing resistance (a pull of d beyond the end shows as
// (1 - 1 / (d * 0.55 / viewSize + 1)) * viewSize); a clamped rect stops it at the end.
//
// After all frame updates (LateUpdate, unscaled frame time dt), when not dragging:
//   elastic, past an end: the content springs back with a critically damped smoothing of time
//     `elasticity` (three times that right after wheel scrolling); a spring speed below 1 unit/s stops;
//   otherwise with inertia: velocity *= decelerationRate^dt (below 1 unit/s it stops), content += v dt;
//   clamped: the content is then kept inside the ends.
// While dragging with inertia, the velocity follows the content's movement: v = lerp(v, moved / dt, 10 dt).
// onValueChanged(normalizedPosition) is raised from LateUpdate when the content or the viewport moved or
// changed size since the previous raise.
//
// Scroll wheel: a delta of (x, y) moves the content by (x, -y) * scrollSensitivity (a vertical-only rect
// takes the larger of the two as its y); clamped rects stay inside the ends.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/RectTransform.h"

namespace Platform {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the content takes to spring back (about); at least 0.0001 counts.
  float elasticity = 0.1f;
  bool inertia = true;
  // Fraction of the velocity kept after one second.
  float decelerationRate = 0.135f;
  // Content units per unit of wheel delta.
  float scrollSensitivity = 1;
  Event<Vector2> onValueChanged;

  RectTransform* GetContent() const { return m_content.Get(); }
  void SetContent(RectTransform* content);
  // The viewport as set (may be null; the own rect then serves).
  RectTransform* GetViewport() const { return m_viewport.Get(); }
  void SetViewport(RectTransform* viewport);
  // The rect that bounds the view: the viewport, else this object's rect.
  RectTransform* GetViewRect() const;

  // One C++ observer of the content's movement (the recycling list on this object), called from the late
  // step whenever onValueChanged is raised, just before it, without the event's per-raise copies.
  // `owner` names the observer; setting it again replaces it, clearing it takes effect once the observer
  // returns when it runs.
  void SetMovedHook(const void* owner, std::function<void()> hook);
  void ClearMovedHook(const void* owner);

  Vector2 GetVelocity() const { return m_velocity; }
  void SetVelocity(Vector2 v) { m_velocity = v; }
  void StopMovement() { m_velocity = {0, 0}; }
  bool IsDragging() const { return m_dragging; }

  Vector2 GetNormalizedPosition() const;
  void SetNormalizedPosition(Vector2 v);
  float GetHorizontalNormalizedPosition() const { return NormalizedAlong(0); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAlong(v, 0); }
  float GetVerticalNormalizedPosition() const { return NormalizedAlong(1); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAlong(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  // View and content bounds in the view rect's space; false without a content or view rect.
  bool ComputeBounds(Bounds& view, Bounds& content) const;
  // How far the content (moved by `delta`) must move to sit inside the ends; 0 for Unrestricted.
  Vector2 CalculateOffset(const Bounds& view, const Bounds& content, Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  float NormalizedAlong(int axis) const;
  void SetNormalizedAlong(float value, int axis);
  bool MayDrag(const PointerEventData& eventData) const;

  Handle<RectTransform> m_content;
  Handle<RectTransform> m_viewport;
  Vector2 m_velocity;
  bool m_dragging = false;
  bool m_scrolling = false;
  Vector2 m_pointerStartLocal;
  Vector2 m_contentStartPosition;
  // What the last onValueChanged saw.
  Bounds m_prevView, m_prevContent;
  Vector2 m_prevPosition;
  bool m_hasPrev = false;
  const void* m_hookOwner = nullptr;
  std::function<void()> m_movedHook;
  bool m_inHook = false;
  bool m_hookCleared = false;
};

}  // namespace Platform
