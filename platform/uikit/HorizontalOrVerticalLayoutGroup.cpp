/*
 * Sizes and places children in one line, using the same code for rows and columns. CalcAlongAxis
 * combines the children's sizes and records the group's totals; SetChildrenAlongAxis reads those
 * totals back to share out the room along the line, so the calculation for an axis must run before
 * its placement. The short methods of the two concrete groups choose the axis and say whether the
 * line is vertical.
 */
#include "platform/uikit/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace Platform {
namespace {
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

float HorizontalOrVerticalLayoutGroup::ScaleOf(RectTransform* child, int axis) const {
  return m_scale[axis] ? At(child->GetLocalScale(), axis) : 1.0f;
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child,
                                                                                          int axis) const {
  ChildSizes s{};
  // An uncontrolled child counts with its current size as both minimum and preferred, and its size
  // is not set later. Force expand can still give it a larger cell to be aligned in.
  if (!m_control[axis]) {
    s.min = s.preferred = At(child->GetSizeDelta(), axis);
    s.flexible = 0;
  } else if (axis == 0) {
    s = {LayoutUtility::GetMinWidth(child), LayoutUtility::GetPreferredWidth(child),
         LayoutUtility::GetFlexibleWidth(child)};
  } else {
    s = {LayoutUtility::GetMinHeight(child), LayoutUtility::GetPreferredHeight(child),
         LayoutUtility::GetFlexibleHeight(child)};
  }
  if (m_forceExpand[axis]) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  DropDestroyedChildren();
  RectOffset padding = GetPadding();
  float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True across the line: on axis 0 for a vertical group, on axis 1 for a horizontal one. There
  // the largest child decides; along the line the sizes add up. Preferred sizes 50 and 80 with
  // padding 20 and spacing 10 make 20 + 60 + 90 - 10 = 160 along the line and 100 across it.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  for (RectTransform* child : m_rectChildren) {
    ChildSizes s = GetChildSizes(child, axis);
    float k = ScaleOf(child, axis);
    // Flexible is scaled too, so that the shares, which are scaled again when placed, add up to
    // the surplus.
    s = {s.min * k, s.preferred * k, s.flexible * k};
    if (alongOtherAxis) {
      totalMin = std::max(s.min + combinedPadding, totalMin);
      totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(s.flexible, totalFlexible);
    } else {
      totalMin += s.min + m_spacing;
      totalPreferred += s.preferred + m_spacing;
      totalFlexible += s.flexible;
    }
  }
  if (!alongOtherAxis && !m_rectChildren.empty()) {
    totalMin -= m_spacing;
    totalPreferred -= m_spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  DropDestroyedChildren();
  RectTransform* self = GetRectTransform();
  if (!self) return;
  RectOffset padding = GetPadding();
  float size = At(self->GetRect().size(), axis);
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  int count = static_cast<int>(m_rectChildren.size());
  auto childAt = [&](int i) { return m_rectChildren[m_reverse ? count - 1 - i : i]; };

  if (alongOtherAxis) {
    float inner = size - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    for (int i = 0; i < count; ++i) {
      RectTransform* child = childAt(i);
      ChildSizes s = GetChildSizes(child, axis);
      float k = ScaleOf(child, axis);
      // With size 200 and padding 20, inner is 180: a child of minimum 30 and preferred 80 gets
      // 80, or 180 if it is flexible. The std::max keeps the upper bound from falling below the
      // minimum.
      float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      float start = GetStartOffset(axis, required * k);
      if (m_control[axis]) {
        SetChildAlongAxis(child, axis, start, required, k);
      } else {
        float offsetInCell = (required - At(child->GetSizeDelta(), axis)) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell, k);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleMultiplier = 0;
  // Room left beyond the preferred sizes. With no flexible size the whole line is shifted by the
  // alignment; otherwise size 300 with preferred 160 and flexible total 2 gives 140 / 2 = 70 per
  // flexible unit.
  float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0) {
      float padSum = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padSum);
    } else if (GetTotalFlexibleSize(axis) > 0) {
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
  }
  float minMaxLerp = 0;
  // Equal totals would divide by 0. Minimum 100, preferred 200 and size 150 give 0.5, so children
  // end up halfway between the two; below the minimum it stays 0 and the line overflows the group.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
    minMaxLerp = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                            0.0f, 1.0f);
  }
  for (int i = 0; i < count; ++i) {
    RectTransform* child = childAt(i);
    ChildSizes s = GetChildSizes(child, axis);
    float k = ScaleOf(child, axis);
    float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
    if (m_control[axis]) {
      SetChildAlongAxis(child, axis, pos, childSize, k);
    } else {
      float offsetInCell = (childSize - At(child->GetSizeDelta(), axis)) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell, k);
    }
    // Advances by the cell, not by the child's own size, so alignment inside one cell does not
    // move the next.
    pos += childSize * k + m_spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

// Axis 0 runs across a vertical group, so the widest child decides the width.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace Platform
