/*
 * Moves a content rect behind a view rect in answer to drags, the wheel, inertia and direct writes
 * of a normalized position. All paths measure with ComputeBounds, in the view's local space, and
 * most correct the result with CalculateOffset, the shift that brings the content back to the
 * view's edges. Drag and wheel handlers move the content at once; LateUpdate then applies spring
 * and inertia, derives the velocity during a drag, and reports changes to the hook and to
 * onValueChanged. The velocity and the drag and wheel flags are the state shared between them.
 */
#include "platform/uikit/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/uikit/UiRuntime.h"

namespace Platform {
namespace {

// Lets the code below loop over axis 0 (x) and 1 (y); this overload returns a reference so that a
// component can be assigned.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped approach of `target` over about `smoothTime` seconds (the usual game-engine
// smoothing: a spring with exact decay approximated by a Pade polynomial). Updates `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite when the elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  // From rest at 0 towards 100 with smoothTime 0.1 and dt 0.02: omega is 20, decay about 0.67,
  // temp -40, so the output is 100 - 140 * 0.67, about 6, and the velocity about 536.
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = (output - target) / dt;
  }
  return output;
}

// How far an elastic content shows when pulled `overStretching` beyond an end of a view of `viewSize`.
float RubberDelta(float overStretching, float viewSize) {
  if (!(viewSize > 0)) return 0;
  // Approaches viewSize without reaching it, and keeps the sign: a pull of 100 in a view of 400
  // shows about 48.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// `local` (in `t`'s space) in the space of `ancestor`, composing the local placements on the way up; the
// world round trip when `ancestor` is not above `t`. The usual content sits right under its viewport, so
// this is one step.
Vector3 ToAncestorSpace(const Transform* t, const Transform* ancestor, Vector3 local) {
  Vector3 p = local;
  for (const Transform* x = t; x; x = x->GetParent()) {
    if (x == ancestor) return p;
    Quaternion q = x->GetLocalRotation();
    Vector3 scaled = Vector3::Scale(x->GetLocalScale(), p);
    bool identity = q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
    p = x->GetLocalPosition() + (identity ? scaled : q * scaled);
  }
  // Reached when the walk passed the root without meeting `ancestor`; it starts again from
  // `local`, as `p` is in another space by now.
  return ancestor->InverseTransformPoint(t->TransformPoint(local));
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f);
}

}  // namespace

void ScrollRect::SetContent(RectTransform* content) { m_content = content; }

void ScrollRect::SetMovedHook(const void* owner, std::function<void()> hook) {
  if (m_inHook) return;  // no replacing the observer while it runs
  m_hookOwner = owner;
  m_movedHook = std::move(hook);
  m_hookCleared = false;
}

// A call from anyone but the current owner is ignored. While the hook runs the clearing is only
// noted, since destroying a std::function during its own call would destroy the captures it is
// using; LateUpdate finishes the job.
void ScrollRect::ClearMovedHook(const void* owner) {
  if (owner != m_hookOwner) return;
  if (m_inHook) {
    m_hookCleared = true;
    return;
  }
  m_hookOwner = nullptr;
  m_movedHook = nullptr;
}
void ScrollRect::SetViewport(RectTransform* viewport) { m_viewport = viewport; }

RectTransform* ScrollRect::GetViewRect() const {
  if (RectTransform* v = m_viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(GetTransform());
}

// Returns false, with both outputs untouched, when there is no view or no content.
bool ScrollRect::ComputeBounds(Bounds& view, Bounds& content) const {
  RectTransform* viewRect = GetViewRect();
  RectTransform* c = m_content.Get();
  if (!viewRect || !c) return false;
  Rect r = viewRect->GetRect();
  view = {r.min(), r.max()};
  Vector3 corners[4];
  c->GetLocalCorners(corners);
  float inf = std::numeric_limits<float>::infinity();
  Vector2 lo{inf, inf}, hi{-inf, -inf};
  for (const Vector3& corner : corners) {
    Vector3 p = ToAncestorSpace(c, viewRect, corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // A content smaller than the view counts as the view's size, placed by its pivot.
  Vector2 pivot = c->GetPivot();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(view.Size(), axis) - (At(hi, axis) - At(lo, axis));
    if (excess > 0) {
      // For a view of 400, a content of 100 and a pivot of 1, the excess of 300 all goes below, so
      // the content counts as aligned to the top.
      float shift = excess * At(pivot, axis);
      At(lo, axis) -= shift;
      At(hi, axis) += excess - shift;
    }
  }
  content = {lo, hi};
  return true;
}

// The correction to add after moving the content by `delta`. With the view at y -200 to 200 and
// the content at -800 to 200, a delta of -50 opens a gap at the top and gives 50. Locked axes and
// Unrestricted movement give 0.
Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& content, Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 lo = content.min + delta, hi = content.max + delta;
  if (horizontal) {
    if (lo.x > view.min.x)
      offset.x = view.min.x - lo.x;
    else if (hi.x < view.max.x)
      offset.x = view.max.x - hi.x;
  }
  if (vertical) {
    if (hi.y < view.max.y)
      offset.y = view.max.y - hi.y;
    else if (lo.y > view.min.y)
      offset.y = view.min.y - lo.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = m_content.Get();
  if (!c) return;
  Vector2 current = c->GetAnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) c->SetAnchoredPosition(position);
}

float ScrollRect::NormalizedAlong(int axis) const {
  Bounds view, content;
  if (!ComputeBounds(view, content)) return 0;
  float contentSize = At(content.Size(), axis), viewSize = At(view.Size(), axis);
  // Nothing is hidden here, so the ratio below would divide by zero or change sign; the answer is
  // one end or the other.
  if (contentSize <= viewSize || Approximately(contentSize, viewSize))
    return At(view.min, axis) > At(content.min, axis) ? 1.0f : 0.0f;
  return (At(view.min, axis) - At(content.min, axis)) / (contentSize - viewSize);
}

// `value` is not limited to 0 to 1. Beyond that range the content passes its end, and LateUpdate
// pulls it back on an enabled axis unless movement is Unrestricted.
void ScrollRect::SetNormalizedAlong(float value, int axis) {
  Bounds view, content;
  if (!ComputeBounds(view, content) || !std::isfinite(value)) return;
  float hidden = At(content.Size(), axis) - At(view.Size(), axis);
  float wantedMin = At(view.min, axis) - value * hidden;
  RectTransform* c = m_content.Get();
  Vector3 local = c->GetLocalPosition();
  float& along = axis == 0 ? local.x : local.y;
  float next = along + wantedMin - At(content.min, axis);
  if (std::fabs(along - next) > 0.01f) {
    along = next;
    c->SetLocalPosition(local);
    // Stops inertia from carrying the content away from the position just set.
    At(m_velocity, axis) = 0;
  }
}

Vector2 ScrollRect::GetNormalizedPosition() const { return {NormalizedAlong(0), NormalizedAlong(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedAlong(v.x, 0);
  SetNormalizedAlong(v.y, 1);
}

bool ScrollRect::MayDrag(const PointerEventData& eventData) const {
  return eventData.button == PointerButton::Left && IsActiveAndEnabled() && m_content.IsAlive();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left) m_velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  m_pointerStartLocal = {0, 0};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(GetViewRect(), eventData.position, m_pointerStartLocal);
  // Drags are measured from this position and the pointer's start, not from one event to the next,
  // so rounding does not add up.
  m_contentStartPosition = m_content.Get()->GetAnchoredPosition();
  m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!m_dragging || !MayDrag(eventData)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(GetViewRect(), eventData.position, local)) return;
  Bounds view, content;
  if (!ComputeBounds(view, content)) return;
  Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
  // The bounds were measured where the content is now, so the offset needs the distance from there
  // and not from the drag's start.
  Vector2 offset = CalculateOffset(view, content, position - m_content.Get()->GetAnchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    for (int axis = 0; axis < 2; ++axis) {
      float o = At(offset, axis);
      // The offset has put the content back at its end; this lets part of the pull show again.
      // Pulled 100 too far in a view of 400, it rests about 48 past the end.
      if (o != 0) At(position, axis) -= RubberDelta(o, At(view.Size(), axis));
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left) m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !m_content.IsAlive()) return;
  Bounds view, content;
  if (!ComputeBounds(view, content)) return;
  Vector2 delta = eventData.scrollDelta;
  delta.y = -delta.y;  // wheel up is positive; the content moves down to show what lies above
  if (vertical && !horizontal) {
    // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel scrolls a
    // vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  if (eventData.IsScrolling()) m_scrolling = true;
  Vector2 position = m_content.Get()->GetAnchoredPosition() + delta * scrollSensitivity;
  // Elastic content may pass its end here; LateUpdate springs it back.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(view, content, position - m_content.Get()->GetAnchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  m_dragging = false;
  m_scrolling = false;
  m_velocity = {0, 0};
}

// Motion comes first, then the drag's velocity, then the change check, so observers see the
// frame's final position.
void ScrollRect::LateUpdate() {
  RectTransform* c = m_content.Get();
  Bounds view, content;
  if (!c || !ComputeBounds(view, content)) return;
  float dt = Time::UnscaledDeltaTime();
  if (dt > 0) {
    Vector2 offset = CalculateOffset(view, content, {0, 0});
    if (!m_dragging && (offset != Vector2{0, 0} || m_velocity != Vector2{0, 0})) {
      Vector2 position = c->GetAnchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float& v = At(m_velocity, axis);
        if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
          // While the wheel is turning the spring is three times slower, so it works less against
          // the input.
          float smoothTime = m_scrolling ? elasticity * 3 : elasticity;
          float current = At(position, axis);
          At(position, axis) = SmoothDamp(current, current + At(offset, axis), v, smoothTime, dt);
          if (std::fabs(v) < 1) v = 0;
        } else if (inertia) {
          // decelerationRate is the share of speed left after one second, whatever the frame rate:
          // at 0.135, a speed of 1000 falls to 135. Below 1 it is cut to 0 so that the motion
          // ends.
          v *= std::pow(decelerationRate, dt);
          if (std::fabs(v) < 1 || !std::isfinite(v)) v = 0;
          At(position, axis) += v * dt;
        } else {
          v = 0;
        }
      }
      if (movementType == MovementType::Clamped)
        position += CalculateOffset(view, content, position - c->GetAnchoredPosition());
      SetContentAnchoredPosition(position);
      ComputeBounds(view, content);
    }
    if (m_dragging && inertia && m_hasPrev) {
      Vector2 moved = (c->GetAnchoredPosition() - m_prevPosition) / dt;
      // Blends towards the measured speed to smooth out jumps: at dt 0.02, k is 0.2, so a 10 unit
      // move (500 per second) raises a velocity of 0 to 100.
      float k = std::min(dt * 10, 1.0f);
      m_velocity = m_velocity + (moved - m_velocity) * k;
    }
  }
  if (!m_hasPrev || view != m_prevView || content != m_prevContent || c->GetAnchoredPosition() != m_prevPosition) {
    m_hasPrev = true;
    // Stored before the observers run, so a move made by the hook or a listener counts as a change
    // in the next frame.
    m_prevView = view;
    m_prevContent = content;
    m_prevPosition = c->GetAnchoredPosition();
    if (m_movedHook) {
      m_inHook = true;
      m_movedHook();
      m_inHook = false;
      if (m_hookCleared) {
        m_hookOwner = nullptr;
        m_movedHook = nullptr;
        m_hookCleared = false;
      }
    }
    onValueChanged.Raise(GetNormalizedPosition());
  }
  m_scrolling = false;
}

}  // namespace Platform
