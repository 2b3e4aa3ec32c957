/*
 * Fits a root canvas to the screen and answers what the canvas groups above an object add up to. A
 * canvas registers with the UI runtime while enabled, and UpdateRootRect takes its scale from an
 * enabled scaler on the same object or else from its own factor. The group queries share one walk
 * from the object up through its ancestors.
 */
#include "platform/uikit/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiRuntime.h"

namespace Platform {

void Canvas::SetScaleFactor(float factor) {
  // NaN fails the comparison and infinity the finite test, so both end as the small minimum, which
  // keeps the later division by the scale valid.
  m_scaleFactor = (factor > 1e-4f && std::isfinite(factor)) ? factor : 1e-4f;
}

bool Canvas::IsRootCanvas() const { return GetRootCanvas() == this; }

Canvas* Canvas::GetRootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The walk goes on to the top instead of stopping at the first hit, so the outermost enabled
  // canvas wins. Disabled ancestors are passed over.
  for (GameObject* go = GetGameObject()->ParentObject(); go; go = go->ParentObject()) {
    if (Canvas* c = go->GetComponent<Canvas>(); c && c->GetEnabled()) root = c;
  }
  return root;
}

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

void Canvas::UpdateRootRect() {
  if (!IsRootCanvas()) return;
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  float w = static_cast<float>(Screen::Width());
  float h = static_cast<float>(Screen::Height());
  float scale = m_scaleFactor;
  if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->GetEnabled()) {
    scale = scaler->ComputeScaleFactor(w, h);
  }
  if (!(scale > 1e-4f) || !std::isfinite(scale)) scale = 1e-4f;
  if (rt->GetLocalScale() != Vector3{scale, scale, scale}) rt->SetLocalScale({scale, scale, scale});
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  // The anchors coincide, so the size delta is the whole size. A 1080 x 1920 screen at scale 1.5
  // gives 720 x 1280 units, centred at (540, 960).
  rt->SetSizeDelta({w / scale, h / scale});
  if (rt->GetAnchoredPosition() != Vector2{w / 2, h / 2}) rt->SetAnchoredPosition({w / 2, h / 2});
}

void Canvas::ForceUpdateCanvases() {
  if (UiRuntime* ui = UiRuntime::Get()) ui->Rebuild();
}

void Canvas::OnEnable() {
  if (UiRuntime* ui = UiRuntime::Get()) ui->RegisterCanvas(this);
  UpdateRootRect();
}

void Canvas::OnDisable() {
  if (UiRuntime* ui = UiRuntime::Find()) ui->UnregisterCanvas(this);
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // Written as negated comparisons so that NaN is caught too; the logarithms below need positive
  // ratios.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screenWidth > 0) || !(screenHeight > 0)) {
    return 1;
  }
  float byWidth = screenWidth / referenceResolution.x, byHeight = screenHeight / referenceResolution.y;
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
  if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(byWidth, byHeight);
  float match = std::clamp(std::isnan(matchWidthOrHeight) ? 0.0f : matchWidthOrHeight, 0.0f, 1.0f);
  float logWidth = std::log2(byWidth);
  float logHeight = std::log2(byHeight);
  // Ratios of 2 and 0.5 at match 0.5 blend to 2^0 = 1, where a plain average would give 1.25.
  return std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
}

namespace {
template <class F>
void ForEachGroup(const GameObject* go, F&& visit) {
  for (; go; go = go->ParentObject()) {
    bool stop = false;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
      if (!g->GetEnabled()) continue;
      visit(*g);
      // The flag takes effect after the object's remaining groups are visited, so groups beside
      // the one that sets it still count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool allowed = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  bool allowed = true;
  ForEachGroup(go, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
  return allowed;
}

float CanvasGroup::CombinedAlpha(const GameObject* go) {
  float alpha = 1;
  ForEachGroup(go, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

}  // namespace Platform
