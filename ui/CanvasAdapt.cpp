#include "ui/CanvasAdapt.h"

#include <cmath>

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/uikit/Graphic.h"

using Platform::RectTransform;
using Platform::Vector2;

void CanvasAdapt::Awake() {
  m_Scaler = GetComponent<Platform::CanvasScaler>();
  Platform::CanvasScaler* scaler = m_Scaler.Get();
  if (!scaler) return;
  m_DesignWidth = scaler->referenceResolution.x;
  m_DesignHeight = scaler->referenceResolution.y;
  Adapt();
}

void CanvasAdapt::OnRectTransformDimensionsChange() {
  if (m_Scaler.Get()) Adapt();
}

void CanvasAdapt::Adapt() {
  if (m_adapting) {
    m_again = true;
    return;
  }
  m_adapting = true;
  for (int round = 0; round < 4; ++round) {
    m_again = false;
    AdaptOnce();
    if (!m_again) break;
  }
  m_adapting = false;
}

void CanvasAdapt::AdaptOnce() {
  Platform::CanvasScaler* scaler = m_Scaler.Get();
  float w = static_cast<float>(Platform::Screen::Width());
  float h = static_cast<float>(Platform::Screen::Height());
  if (!scaler || !(w > 0) || !(h > 0)) return;
  if (std::fabs(w / h - m_AdaptScreenRate) <= 0.01f) return;

  scaler->matchWidthOrHeight = 0;
  DestroyBars();
  SetStretchedInsets(0, 0, 0, 0);
  if (w / h >= 0.6f) {
    scaler->matchWidthOrHeight = 1;
    float side = (m_DesignHeight / h * w - m_DesignWidth) * 0.5f;
    if (side > 0) {
      SetStretchedInsets(side, 0, side, 0);
      RectTransform* root = GetMaskRoot();
      MakeBar(root, {0, 0}, {0, 1}, {0, 0.5f})->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, side);
      MakeBar(root, {1, 0}, {1, 1}, {1, 0.5f})->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, side);
    }
  }
  if (h / w >= m_MaxHeightWidthRate) {
    float top = (h - m_MaxHeightWidthRate * w) / (w / m_DesignWidth);
    SetStretchedInsets(0, 0, 0, top);
    RectTransform* root = GetMaskRoot();
    MakeBar(root, {0, 1}, {1, 1}, {0.5f, 1})->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, top);
  }
  m_AdaptScreenRate = static_cast<float>(Platform::Screen::Width()) / static_cast<float>(Platform::Screen::Height());
  if (AdaptCallback) AdaptCallback();
}

void CanvasAdapt::SetStretchedInsets(float left, float bottom, float right, float top) {
  auto same = [](Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; };
  for (Platform::Transform* child : GetTransform()->Children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (!rect || child->GetGameObject()->GetName() == "Mask") continue;
    if (!same(rect->GetAnchorMin(), {0, 0}) || !same(rect->GetAnchorMax(), {1, 1})) continue;
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, -top});
  }
}

void CanvasAdapt::DestroyBars() {
  for (auto& bar : m_MaskImgRects) {
    if (RectTransform* r = bar.Get()) Platform::Object::DestroyImmediate(r->GetGameObject());
  }
  m_MaskImgRects.clear();
}

RectTransform* CanvasAdapt::GetMaskRoot() {
  if (RectTransform* root = m_MaskRoot.Get()) {
    DestroyBars();
    return root;
  }
  Platform::GameObject* go = Platform::CreateUIObject("Mask", GetTransform());
  auto* root = dynamic_cast<RectTransform*>(go->GetTransform());
  root->SetAsLastSibling();
  root->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0, 0);
  root->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0, 0);
  root->SetAnchorMin({0, 0});
  root->SetAnchorMax({1, 1});
  m_MaskRoot = root;
  return root;
}

RectTransform* CanvasAdapt::MakeBar(RectTransform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  Platform::GameObject* go = Platform::CreateUIObject("Image", parent);
  auto* bar = dynamic_cast<RectTransform*>(go->GetTransform());
  bar->SetAnchorMin(anchorMin);
  bar->SetAnchorMax(anchorMax);
  bar->SetPivot(pivot);
  go->AddComponent<Platform::Image>()->SetColor(Platform::Color::Black());
  m_MaskImgRects.emplace_back(bar);
  return bar;
}
