/*
 * Turns layout changes into rebuild marks, answers size queries over an object's components, and
 * runs the layout pass itself. A changed setting climbs from its rect to the topmost connected
 * group, and that root is handed to the UI runtime. A rebuild then collects the root's active
 * subtree once and walks it per axis, first gathering sizes and then applying them. A depth
 * counter shared by all rebuilds tells listeners that a size change comes from the pass.
 */
#include "platform/uikit/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiRuntime.h"

namespace Platform {

void LayoutElement::OnEnable() {
  // Marking reaches the runtime through Find and drops the mark when that returns null, so the
  // runtime is fetched first.
  UiRuntime::Get();
  SetDirty();
}

void LayoutElement::SetDirty() {
  if (auto* rt = dynamic_cast<RectTransform*>(GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Each setter returns on an equal value, so writing the same size repeatedly causes no rebuild.
#define GH_LAYOUT_SETTER(Name, member)                \
  void LayoutElement::Set##Name(decltype(member) v) { \
    if (member == v) return;                          \
    member = v;                                       \
    SetDirty();                                       \
  }
GH_LAYOUT_SETTER(IgnoreLayout, m_ignoreLayout)
GH_LAYOUT_SETTER(MinWidth, m_minWidth)
GH_LAYOUT_SETTER(MinHeight, m_minHeight)
GH_LAYOUT_SETTER(PreferredWidth, m_preferredWidth)
GH_LAYOUT_SETTER(PreferredHeight, m_preferredHeight)
GH_LAYOUT_SETTER(FlexibleWidth, m_flexibleWidth)
GH_LAYOUT_SETTER(FlexibleHeight, m_flexibleHeight)
GH_LAYOUT_SETTER(LayoutPriority, m_layoutPriority)
#undef GH_LAYOUT_SETTER

namespace {

// Only behaviours have an enabled state; other components count whenever their object is active.
bool TakesPart(const Component* c) {
  if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->IsActiveAndEnabled();
  return c->GetGameObject()->ActiveInHierarchy();
}

// Priority decides first, then the larger value. If priority 0 reports 50 and priority 1 reports
// 30, the result is 30; if the priority 1 value is -1, it is skipped and the result is 50.
float LayoutProperty(const RectTransform* rect, float (ILayoutElement::*get)() const) {
  if (!rect || !rect->GetGameObject()) return 0;
  float value = 0;
  int priority = std::numeric_limits<int>::min();
  for (ILayoutElement* e : rect->GetGameObject()->GetComponents<ILayoutElement>()) {
    auto* c = dynamic_cast<Component*>(e);
    if (!c || !TakesPart(c)) continue;
    // An element that is also an ignorer loses all its sizes while its ignore flag is set, not
    // just its place in the parent.
    if (auto* ig = dynamic_cast<ILayoutIgnorer*>(e); ig && ig->GetIgnoreLayout()) continue;
    float v = (e->*get)();
    if (!(v >= 0)) continue;  // unset (or NaN)
    int p = e->GetLayoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
  return value;
}

// Lists parents before their children and skips inactive subtrees whole; RunAxis relies on this
// order in both directions.
void CollectActive(GameObject* go, std::vector<GameObject*>& out) {
  if (!go->ActiveInHierarchy()) return;
  out.push_back(go);
  for (int i = 0, n = go->ChildCount(); i < n; ++i) CollectActive(go->ChildAt(i), out);
}

void RunAxis(const std::vector<GameObject*>& objects, bool horizontal) {
  // Walking the list backwards reaches children before parents, so a group sums sizes its children
  // have already computed.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    for (ILayoutElement* e : (*it)->GetComponents<ILayoutElement>()) {
      auto* c = dynamic_cast<Component*>(e);
      if (!c || !TakesPart(c)) continue;
      horizontal ? e->CalculateLayoutInputHorizontal() : e->CalculateLayoutInputVertical();
    }
  }
  for (GameObject* go : objects) {
    // Self-controllers go first so that the object's own size is set before its groups divide it
    // among the children.
    std::vector<ILayoutController*> controllers;
    for (ILayoutController* c : go->GetComponents<ILayoutController>()) {
      if (dynamic_cast<ILayoutSelfController*>(c)) controllers.push_back(c);
    }
    for (ILayoutController* c : go->GetComponents<ILayoutController>()) {
      if (!dynamic_cast<ILayoutSelfController*>(c)) controllers.push_back(c);
    }
    for (ILayoutController* c : controllers) {
      auto* comp = dynamic_cast<Component*>(c);
      if (!comp || !TakesPart(comp)) continue;
      horizontal ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    }
  }
}

bool HasEnabledGroup(const GameObject* go) {
  for (ILayoutGroup* g : go->GetComponents<ILayoutGroup>()) {
    auto* c = dynamic_cast<Component*>(g);
    if (c && TakesPart(c)) return true;
  }
  return false;
}

}  // namespace

float LayoutUtility::GetMinWidth(const RectTransform* r) { return LayoutProperty(r, &ILayoutElement::GetMinWidth); }
float LayoutUtility::GetPreferredWidth(const RectTransform* r) {
  // A minimum of 80 with a preferred size of 50 gives 80, so callers can rely on preferred never
  // being below min.
  return std::max(GetMinWidth(r), LayoutProperty(r, &ILayoutElement::GetPreferredWidth));
}
float LayoutUtility::GetFlexibleWidth(const RectTransform* r) {
  return LayoutProperty(r, &ILayoutElement::GetFlexibleWidth);
}
float LayoutUtility::GetMinHeight(const RectTransform* r) { return LayoutProperty(r, &ILayoutElement::GetMinHeight); }
float LayoutUtility::GetPreferredHeight(const RectTransform* r) {
  return std::max(GetMinHeight(r), LayoutProperty(r, &ILayoutElement::GetPreferredHeight));
}
float LayoutUtility::GetFlexibleHeight(const RectTransform* r) {
  return LayoutProperty(r, &ILayoutElement::GetFlexibleHeight);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect) return;
  RectTransform* root = rect;
  // The climb stops at the first ancestor without an enabled group, so a group above such a gap is
  // not marked.
  for (RectTransform* p = rect->GetParentRectTransform(); p && HasEnabledGroup(p->GetGameObject());
       p = p->GetParentRectTransform()) {
    root = p;
  }
  if (UiRuntime* ui = UiRuntime::Find()) ui->MarkLayoutForRebuild(root);
}

namespace {
// A count rather than a flag, so a nested rebuild that ends leaves the outer one still reported as
// running.
int g_rebuildDepth = 0;
}  // namespace

bool LayoutRebuilder::IsRebuilding() { return g_rebuildDepth > 0; }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (!root || !root->GetGameObject()) return;
  std::vector<GameObject*> objects;
  CollectActive(root->GetGameObject(), objects);
  struct Depth {
    Depth() { ++g_rebuildDepth; }
    ~Depth() { --g_rebuildDepth; }
  } depth;
  // The horizontal axis finishes first, so vertical inputs can depend on the final widths.
  RunAxis(objects, true);
  RunAxis(objects, false);
}

}  // namespace Platform
