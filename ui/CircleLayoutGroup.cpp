#include "ui/CircleLayoutGroup.h"

#include <cmath>

using Platform::DrivenTransformProperties;
using Platform::RectTransform;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kMaxFloat = 3.4028235e38f;
}  // namespace

void CircleLayoutGroup::OnEnable() {
  LayoutGroup::OnEnable();
  RadialLayout();
}

void CircleLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  RadialLayout();
}
void CircleLayoutGroup::CalculateLayoutInputVertical() { RadialLayout(); }
void CircleLayoutGroup::SetLayoutHorizontal() { RadialLayout(); }
void CircleLayoutGroup::SetLayoutVertical() { RadialLayout(); }

void CircleLayoutGroup::RadialLayout() {
  m_tracker.Clear();
  if (GetTransform()->GetChildCount() == 0) return;
  DropDestroyedChildren();
  int n = static_cast<int>(m_rectChildren.size());
  if (n == 0) return;
  float a = initAngle * kDegToRad;
  if (mode == LayoutMode::Hypodispersion) {
    Place(a, kTwoPi / static_cast<float>(n));
    return;
  }
  if (mode != LayoutMode::Sector) return;
  float b = sectorAngle * kDegToRad;
  float s = sectorClockwise ? 1.0f : -1.0f;
  float step = 0;
  if (keepRadLen) {
    // A radius of 0 (or a step that is no number) puts every child at the first angle.
    step = radius != 0 ? keepRadLenVal / radius : 0;
    if (!std::isfinite(step)) step = 0;
    if (sectorAlignCenter) {
      a += s * b / 2;
      if (n > 1) a -= s * static_cast<float>(n - 1) * 0.5f * step;
    }
  } else if (sectorAlignCenter) {
    step = b / static_cast<float>(n + 1);
    a += s * step;
  } else {
    step = n == 1 ? 0 : b / static_cast<float>(n - 1);
  }
  Place(a, s * step);
}

void CircleLayoutGroup::Place(float firstAngle, float step) {
  float xMin = kMaxFloat, yMin = kMaxFloat, xMax = -kMaxFloat, yMax = -kMaxFloat;
  for (size_t i = 0; i < m_rectChildren.size(); ++i) {
    RectTransform* child = m_rectChildren[i];
    m_tracker.Add(this, child,
                  DrivenTransformProperties::AnchoredPosition | DrivenTransformProperties::Anchors |
                      DrivenTransformProperties::Pivot);
    Platform::Rect r = child->GetRect();
    float width = r.width, height = r.height;
    child->SetPivot({0.5f, 0.5f});
    child->SetAnchorMin({0.5f, 0.5f});
    child->SetAnchorMax({0.5f, 0.5f});
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    float angle = static_cast<float>(i) * step + firstAngle;
    Platform::Vector3 local = child->GetLocalPosition();
    Platform::Vector3 at{radius * std::cos(angle), radius * std::sin(angle), local.z};
    child->SetLocalPosition(at);
    Platform::Vector3 scale = child->GetLocalScale();
    float halfW = width * scale.x * 0.5f, halfH = height * scale.y * 0.5f;
    xMin = std::min(xMin, at.x - halfW);
    xMax = std::max(xMax, at.x + halfW);
    yMin = std::min(yMin, at.y - halfH);
    yMax = std::max(yMax, at.y + halfH);
  }
  SetLayoutInputForAxis(radius, std::fabs(xMax - xMin), 0, 0);
  SetLayoutInputForAxis(radius, std::fabs(yMax - yMin), 0, 1);
}
