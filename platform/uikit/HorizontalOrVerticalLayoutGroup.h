#pragma once
// Row and column layout groups. Main thread only.
//
// Children follow each other along the group's axis (left to right, or top to bottom), `spacing` apart,
// inside the padding. Per axis, a child's sizes are its layout sizes (LayoutUtility) when the group
// controls that size, else its current size (min = preferred = size, flexible 0); a forced expansion
// makes its flexible size at least 1; with the scale flag a child's sizes count times its local scale.
//
// Along the axis the group reports the sum of the children's sizes plus spacing and padding; across it
// the largest child plus padding. Laying out along the axis: sizes go from min toward preferred as the
// room grows from the total min to the total preferred, room beyond the total preferred goes to the
// flexible children in proportion (or, without any, moves the block by the child alignment). Across the
// axis each child gets the room clamped to its min .. (preferred, or all room when flexible), placed by
// the child alignment. A child whose size the group does not control keeps its size and is placed by
// the child alignment inside the room it would have had.
#include "platform/uikit/LayoutGroup.h"

namespace Platform {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float GetSpacing() const { return m_spacing; }
  void SetSpacing(float v) { SetProperty(m_spacing, v); }
  bool GetChildForceExpandWidth() const { return m_forceExpand[0]; }
  void SetChildForceExpandWidth(bool v) { SetProperty(m_forceExpand[0], v); }
  bool GetChildForceExpandHeight() const { return m_forceExpand[1]; }
  void SetChildForceExpandHeight(bool v) { SetProperty(m_forceExpand[1], v); }
  bool GetChildControlWidth() const { return m_control[0]; }
  void SetChildControlWidth(bool v) { SetProperty(m_control[0], v); }
  bool GetChildControlHeight() const { return m_control[1]; }
  void SetChildControlHeight(bool v) { SetProperty(m_control[1], v); }
  bool GetChildScaleWidth() const { return m_scale[0]; }
  void SetChildScaleWidth(bool v) { SetProperty(m_scale[0], v); }
  bool GetChildScaleHeight() const { return m_scale[1]; }
  void SetChildScaleHeight(bool v) { SetProperty(m_scale[1], v); }
  // Lays the children out from the last one to the first.
  bool GetReverseArrangement() const { return m_reverse; }
  void SetReverseArrangement(bool v) { SetProperty(m_reverse, v); }

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  // The sizes along `axis` for a group whose main axis is vertical (isVertical) or horizontal.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes GetChildSizes(RectTransform* child, int axis) const;
  float ScaleOf(RectTransform* child, int axis) const;

  float m_spacing = 0;
  bool m_forceExpand[2] = {true, true};
  bool m_control[2] = {true, true};
  bool m_scale[2] = {false, false};
  bool m_reverse = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace Platform
