/*
 * Turns anchors, pivot, size delta and anchored position into a size and a local position, and
 * passes changes down the tree. The setters store their value and end in Apply, which writes the
 * local position and re-applies child rects when the size changed. The transform callbacks work
 * the other way, deriving the anchored position from a local position set elsewhere. The
 * m_applying flag and m_appliedLocal keep the two directions apart, so that Apply's own write is
 * not read back as a move.
 */
#include "platform/uikit/RectTransform.h"

#include <cmath>

namespace Platform {
namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* RectTransform::GetParentRectTransform() const { return dynamic_cast<RectTransform*>(GetParent()); }

Vector2 RectTransform::ParentSize() const {
  const RectTransform* p = GetParentRectTransform();
  return p ? p->Size() : Vector2{0, 0};
}

Rect RectTransform::GetParentRect() const {
  const RectTransform* p = GetParentRectTransform();
  return p ? p->GetRect() : Rect{};
}

// Computed afresh on each call by climbing through ParentSize until a parent has no rect
// transform, where the parent size is zero and the size delta is the whole size. m_lastSize is no
// cache; it serves only to detect a change.
Vector2 RectTransform::Size() const { return Mul(ParentSize(), m_anchorMax - m_anchorMin) + m_sizeDelta; }

Rect RectTransform::GetRect() const {
  Vector2 size = Size();
  return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

// The pivot picks the point between the anchors. With a parent 400 wide (min x -200), anchors 0
// and 1 and pivot 0.5 give -200 + 400 * 0.5 = 0, while both anchors at 0 give -200 for any pivot.
Vector2 RectTransform::ReferencePoint() const {
  Rect parent = GetParentRect();
  return parent.min() + Mul(parent.size(), Lerp(m_anchorMin, m_anchorMax, m_pivot));
}

void RectTransform::Apply(bool forceChildren) {
  Vector2 xy = ReferencePoint() + m_anchoredPosition;
  Vector3 local = GetLocalPosition();
  if (local.x != xy.x || local.y != xy.y) {
    // While the flag is set, OnLocalTransformChanged returns at once, so this write leaves the
    // anchored position as it is. The local z is passed through unchanged.
    m_applying = true;
    SetLocalPosition({xy.x, xy.y, local.z});
    m_applying = false;
  }
  m_appliedLocal = GetLocalPosition();
  Vector2 size = Size();
  if (forceChildren || size != m_lastSize) {
    bool sizeChanged = size != m_lastSize;
    // Stored before the children run, so a nested Apply on this object would compare against the
    // new size.
    m_lastSize = size;
    for (Transform* child : Children()) {
      if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->OnParentRectChanged();
    }
    // Runs after the child rects were re-applied, so listeners here find them already placed. A
    // forced pass notifies even if the size is the same.
    if (sizeChanged || forceChildren) NotifySizeChanged();
  }
}

void RectTransform::OnParentRectChanged() { Apply(); }

void RectTransform::NotifySizeChanged() {
  GameObject* go = GetGameObject();
  if (!go) return;
  for (RectTransformListener* l : go->GetComponents<RectTransformListener>()) l->OnRectTransformDimensionsChange();
}

void RectTransform::OnTransformChildrenChanged() {
  GameObject* go = GetGameObject();
  if (!go) return;
  for (RectTransformListener* l : go->GetComponents<RectTransformListener>()) l->OnTransformChildrenChanged();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == m_anchorMin) return;
  m_anchorMin = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == m_anchorMax) return;
  m_anchorMax = v;
  Apply();
}
void RectTransform::SetPivot(Vector2 v) {
  if (v == m_pivot) return;
  m_pivot = v;
  Apply(true);  // the children's reference rect moved
}
void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == m_sizeDelta) return;
  m_sizeDelta = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Unlike the setters above, this applies even an equal value, which SetAnchoredPosition3D relies
  // on to record a changed z in m_appliedLocal.
  m_anchoredPosition = v;
  Apply();
}
Vector3 RectTransform::GetAnchoredPosition3D() const {
  return {m_anchoredPosition.x, m_anchoredPosition.y, GetLocalPosition().z};
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  Vector3 local = GetLocalPosition();
  // Apply keeps whatever z the transform has, so z has to be written before x and y are applied.
  if (local.z != v.z) {
    m_applying = true;
    SetLocalPosition({local.x, local.y, v.z});
    m_applying = false;
  }
  SetAnchoredPosition({v.x, v.y});
}

Vector2 RectTransform::GetOffsetMin() const { return m_anchoredPosition - Mul(m_sizeDelta, m_pivot); }
// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size delta
// 100 and position 0, the offsets are -50 and 50; setting the minimum to -30 gives a size delta of
// 80 and position 10, so the maximum is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - GetOffsetMin();
  m_sizeDelta = m_sizeDelta - offset;
  m_anchoredPosition = m_anchoredPosition + Mul(offset, Vector2{1, 1} - m_pivot);
  Apply();
}
Vector2 RectTransform::GetOffsetMax() const { return m_anchoredPosition + Mul(m_sizeDelta, Vector2{1, 1} - m_pivot); }
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - GetOffsetMax();
  m_sizeDelta = m_sizeDelta + offset;
  m_anchoredPosition = m_anchoredPosition + Mul(offset, m_pivot);
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = static_cast<int>(axis);
  Vector2 sd = m_sizeDelta;
  // Solves the size formula for the size delta: under a parent 500 wide with anchors 0 and 1, a
  // width of 100 needs 100 - 500 = -400.
  At(sd, a) = size - At(ParentSize(), a) * (At(m_anchorMax, a) - At(m_anchorMin, a));
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  At(m_anchorMin, a) = anchor;
  At(m_anchorMax, a) = anchor;
  At(m_sizeDelta, a) = size;
  float pivot = At(m_pivot, a);
  // The position is that of the pivot, so the part of the size between pivot and edge is added to
  // the inset. For the right edge with inset 5, size 50 and pivot 0.5 it is -5 - 25 = -30, which
  // puts the rect's right side at -30 + 25 = -5.
  At(m_anchoredPosition, a) = end ? -inset - size * (1 - pivot) : inset + size * pivot;
  Apply();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
  Rect r = GetRect();
  corners[0] = {r.xMin(), r.yMin(), 0};
  corners[1] = {r.xMin(), r.yMax(), 0};
  corners[2] = {r.xMax(), r.yMax(), 0};
  corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  GetLocalCorners(corners);
  for (int i = 0; i < 4; ++i) corners[i] = TransformPoint(corners[i]);
}

void RectTransform::OnLocalTransformChanged() {
  if (m_applying) return;
  Vector3 local = GetLocalPosition();
  if (local == m_appliedLocal) return;  // rotation or scale only
  m_appliedLocal = local;
  // The inverse of the sum in Apply. Children need no update, because their placement depends on
  // this rect's size and pivot, not on its position.
  m_anchoredPosition = Vector2{local.x, local.y} - ReferencePoint();
}

void RectTransform::OnTransformParentChanged() {
  Vector3 local = GetLocalPosition();
  // A local position that differs from the last recorded one means the re-parenting rewrote it. If
  // it is unchanged, Apply(true) below recomputes it from the anchored position against the new
  // parent.
  if (local != m_appliedLocal) {
    // The world position was kept: the anchored position follows the new local position.
    m_appliedLocal = local;
    m_anchoredPosition = Vector2{local.x, local.y} - ReferencePoint();
    m_lastSize = Size();
    NotifySizeChanged();
    for (Transform* child : Children()) {
      if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->OnParentRectChanged();
    }
    return;
  }
  Apply(true);
}

void RectTransform::TakeOver(const Transform& previous) {
  Transform::TakeOver(previous);
  // Read after the base call, so the anchored position is derived from the state taken over.
  // Listeners are not told here.
  Vector3 local = GetLocalPosition();
  m_appliedLocal = local;
  m_anchoredPosition = Vector2{local.x, local.y} - ReferencePoint();
  m_lastSize = Size();
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
  GameObject* go = GameObject::Create(std::move(name));
  go->AddComponent<RectTransform>();
  if (parent) go->GetTransform()->SetParent(parent, false);
  return go;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector3& outWorld) {
  outWorld = {};
  if (!rect) return false;
  Vector3 origin = rect->GetPosition();
  Vector3 normal = rect->GetRotation() * Vector3{0, 0, 1};
  // The division by normal.z below needs a plane that is not edge-on to the ray. For an unrotated
  // rect the normal is (0, 0, 1) and t is simply origin.z.
  if (std::fabs(normal.z) < 1e-6f) return false;
  // Ray (sx, sy, 0) + t (0, 0, 1) meets the plane n . (p - origin) = 0.
  float t =
      (normal.x * (origin.x - screenPoint.x) + normal.y * (origin.y - screenPoint.y) + normal.z * origin.z) / normal.z;
  outWorld = {screenPoint.x, screenPoint.y, t};
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& outLocal) {
  outLocal = {};
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
  // A null rect was already turned down by the call above, so it can be dereferenced here.
  Vector3 local = rect->InverseTransformPoint(world);
  outLocal = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  return rect->GetRect().Contains(local);
}

}  // namespace Platform
