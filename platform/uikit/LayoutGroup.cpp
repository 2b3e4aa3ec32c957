/*
 * Gives layout groups their shared base: the list of children to lay out, alignment arithmetic,
 * child placement and the marking of rebuilds. The horizontal input step rebuilds the child list
 * and empties the tracker, so it has to run before the other steps of a pass. Placement then
 * writes anchors, position and optionally size, and records each driven property. All live
 * trackers sit in one process-wide list, which is searched when someone asks what drives a rect.
 */
#include "platform/uikit/LayoutGroup.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/uikit/UiRuntime.h"

namespace Platform {
namespace {

std::vector<DrivenRectTransformTracker*>& Trackers() {
  // Built on first use, so a tracker constructed during static initialisation finds the list
  // ready, and the list outlives it.
  static std::vector<DrivenRectTransformTracker*> trackers;
  return trackers;
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// One ignorer saying so is enough; a disabled behaviour has no say.
bool IgnoresLayout(const GameObject* go) {
  for (ILayoutIgnorer* ig : go->GetComponents<ILayoutIgnorer>()) {
    auto* b = dynamic_cast<Behaviour*>(ig);
    if ((!b || b->IsActiveAndEnabled()) && ig->GetIgnoreLayout()) return true;
  }
  return false;
}

}  // namespace

DrivenRectTransformTracker::DrivenRectTransformTracker() { Trackers().push_back(this); }
DrivenRectTransformTracker::~DrivenRectTransformTracker() { std::erase(Trackers(), this); }

void DrivenRectTransformTracker::Add(const Object* driver, RectTransform* rect, DrivenTransformProperties properties) {
  if (!rect) return;
  // Repeated adds for one rect are kept as separate entries, and the query merges their flags.
  m_entries.push_back({driver, rect, properties});
}

void DrivenRectTransformTracker::Clear() { m_entries.clear(); }

DrivenTransformProperties DrivenRectTransformTracker::GetDrivenProperties(const RectTransform* rect) {
  auto all = DrivenTransformProperties::None;
  if (!rect) return all;
  for (const DrivenRectTransformTracker* t : Trackers()) {
    for (const Entry& e : t->m_entries) {
      if (e.rect.Get() == rect) all = all | e.properties;
    }
  }
  return all;
}

void LayoutGroup::SetPadding(RectOffset v) { SetProperty(m_padding, v); }
void LayoutGroup::SetChildAlignment(TextAnchor v) { SetProperty(m_childAlignment, v); }

// The raw pointers cannot tell whether their objects still exist, so the list is rebuilt from the
// handles, which keep the same order.
void LayoutGroup::DropDestroyedChildren() {
  bool anyGone = false;
  for (const auto& h : m_rectChildHandles) anyGone = anyGone || !h.IsAlive();
  if (!anyGone) return;
  m_rectChildren.clear();
  std::erase_if(m_rectChildHandles, [](const Handle<RectTransform>& h) { return !h.IsAlive(); });
  for (const auto& h : m_rectChildHandles) m_rectChildren.push_back(h.Get());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Cleared before the null check, so a group without a rect transform ends up with no children
  // rather than old ones.
  m_rectChildren.clear();
  m_rectChildHandles.clear();
  RectTransform* self = GetRectTransform();
  if (!self) return;
  for (Transform* child : self->Children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (!rect || !rect->GetGameObject()->ActiveInHierarchy() || IgnoresLayout(rect->GetGameObject())) continue;
    m_rectChildren.push_back(rect);
    m_rectChildHandles.emplace_back(rect);
  }
  // Cleared only in this first step: entries from the horizontal placement must survive while the
  // vertical one adds its own.
  m_tracker.Clear();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  m_totalMin[axis] = totalMin;
  m_totalPreferred[axis] = totalPreferred;
  m_totalFlexible[axis] = totalFlexible;
}

// Relies on the row by row numbering of TextAnchor. MiddleRight is 5, so 5 % 3 = 2 gives 1 across
// and 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(m_childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// In a width of 200 with padding 10 left and 20 right, a block of 100 leaves a surplus of 70, so
// centring starts it at 10 + 35 = 45. A block that is too large makes the surplus negative and,
// unless aligned left or top, starts before the padding edge.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  RectTransform* self = GetRectTransform();
  float padding = static_cast<float>(axis == 0 ? m_padding.Horizontal() : m_padding.Vertical());
  float available = self ? At(self->GetRect().size(), axis) : 0;
  float surplus = available - (requiredSpaceWithoutPadding + padding);
  return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float scaleFactor) {
  if (!rect) return;
  m_tracker.Add(this, rect,
                DrivenTransformProperties::Anchors | (axis == 0 ? DrivenTransformProperties::AnchoredPositionX
                                                                : DrivenTransformProperties::AnchoredPositionY));
  // Both anchors meet at the parent's top left corner, so the size delta read below is the rect's
  // actual size.
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  Vector2 anchored = rect->GetAnchoredPosition();
  float size = At(rect->GetSizeDelta(), axis), pivot = At(rect->GetPivot(), axis);
  // The anchored position locates the pivot, and y grows upwards, hence the negative sign. With
  // pos 10, size 100, pivot 0.5 and scale 1, x becomes 60 and y becomes -60.
  At(anchored, axis) = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor;
  rect->SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
  if (!rect) return;
  m_tracker.Add(this, rect,
                DrivenTransformProperties::Anchors |
                    (axis == 0 ? DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::SizeDeltaX
                               : DrivenTransformProperties::AnchoredPositionY | DrivenTransformProperties::SizeDeltaY));
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  Vector2 sizeDelta = rect->GetSizeDelta();
  // The size is stored unscaled; the scale only shifts the pivot. With pos 10, size 100, pivot 0.5
  // and scale 0.5, x is 10 + 25 = 35.
  At(sizeDelta, axis) = size;
  rect->SetSizeDelta(sizeDelta);
  Vector2 anchored = rect->GetAnchoredPosition();
  float pivot = At(rect->GetPivot(), axis);
  At(anchored, axis) = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1 - pivot) * scaleFactor;
  rect->SetAnchoredPosition(anchored);
}

// Looks at the direct parent only, where a disabled group does not count.
bool LayoutGroup::IsRootLayoutGroup() const {
  GameObject* parent = GetGameObject()->ParentObject();
  if (!parent) return true;
  for (ILayoutGroup* g : parent->GetComponents<ILayoutGroup>()) {
    auto* b = dynamic_cast<Behaviour*>(g);
    if (!b || b->IsActiveAndEnabled()) return false;
  }
  return true;
}

void LayoutGroup::SetDirty() {
  if (!IsActiveAndEnabled()) return;
  LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::OnEnable() {
  UiRuntime::Get();
  SetDirty();
}

void LayoutGroup::OnDisable() {
  m_tracker.Clear();
  // Marks directly because SetDirty does nothing for a group that is not active and enabled.
  LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
  // A nested group leaves the marking to its parent group, whose pass sets its size.
  if (LayoutRebuilder::IsRebuilding() || !IsRootLayoutGroup()) return;
  SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged() { SetDirty(); }

}  // namespace Platform
