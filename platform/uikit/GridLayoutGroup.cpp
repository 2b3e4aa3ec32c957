/*
 * Reports the size a grid of equal cells needs and then places the children in it. The steps build
 * on each other: column needs come first, the row count may depend on the width the group has by
 * then, and the children are placed last, from the group's final rect. Both layout setters go
 * through SetCellsAlongAxis, where axis 0 sizes the cells and axis 1 positions them on both axes.
 */
#include "platform/uikit/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/uikit/IntConversions.h"

namespace Platform {
namespace {
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// ceil(count / per) for per >= 1, without overflow.
int CeilDiv(int count, int per) { return per <= 0 ? count : count / per + (count % per > 0 ? 1 : 0); }
}  // namespace

int GridLayoutGroup::CellsThatFit(int axis, float length) const {
  float step = At(m_cellSize, axis) + At(m_spacing, axis);
  // Written as a negation so that NaN is caught too; the division below needs a positive step.
  if (!(step > 0)) return std::numeric_limits<int>::max();
  float padding = static_cast<float>(axis == 0 ? GetPadding().Horizontal() : GetPadding().Vertical());
  // A run of n cells has n - 1 gaps, so one spacing is added before dividing by cell plus spacing.
  // With cells of 100, spacing 10 and 320 inside the padding, 330 / 110 gives 3. The 0.001 keeps a
  // rounding error from losing a cell that fits exactly.
  return std::max(1, FloorToInt((length - padding + At(m_spacing, axis) + 0.001f) / step));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(m_rectChildren.size());
  int minColumns = 0, preferredColumns = 0;
  if (m_constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = m_constraintCount;
  } else if (m_constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, m_constraintCount);
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 10 children give a root of about 3.16, so 4 columns.
    preferredColumns = CeilToInt(std::sqrt(static_cast<double>(count)));
  }
  float padding = static_cast<float>(GetPadding().Horizontal());
  float step = m_cellSize.x + m_spacing.x;
  SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - m_spacing.x,
                        padding + step * static_cast<float>(preferredColumns) - m_spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  DropDestroyedChildren();
  int count = static_cast<int>(m_rectChildren.size());
  int minRows = 0;
  if (m_constraint == Constraint::FixedColumnCount) {
    minRows = CeilDiv(count, m_constraintCount);
  } else if (m_constraint == Constraint::FixedRowCount) {
    minRows = m_constraintCount;
  } else {
    RectTransform* self = GetRectTransform();
    // Reads the current width, so the horizontal layout must be done before this: with 3 columns
    // fitting, 7 children need 3 rows.
    int columns = CellsThatFit(0, self ? self->GetRect().width : 0);
    minRows = CeilDiv(count, columns);
  }
  float space = static_cast<float>(GetPadding().Vertical()) + (m_cellSize.y + m_spacing.y) * static_cast<float>(minRows) -
                m_spacing.y;
  SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  DropDestroyedChildren();
  // The horizontal step only sizes the cells; the vertical step places them (by then widths are known).
  if (axis == 0) {
    for (RectTransform* child : m_rectChildren) {
      m_tracker.Add(this, child,
                    DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                        DrivenTransformProperties::SizeDelta);
      child->SetAnchorMin({0, 1});
      child->SetAnchorMax({0, 1});
      child->SetSizeDelta(m_cellSize);
    }
    return;
  }
  RectTransform* self = GetRectTransform();
  if (!self) return;
  int count = static_cast<int>(m_rectChildren.size());
  if (count == 0) return;
  Rect rect = self->GetRect();
  int cellsX = 1, cellsY = 1;
  if (m_constraint == Constraint::FixedColumnCount) {
    cellsX = m_constraintCount;
    if (count > cellsX) cellsY = CeilDiv(count, cellsX);
  } else if (m_constraint == Constraint::FixedRowCount) {
    cellsY = m_constraintCount;
    if (count > cellsY) cellsX = CeilDiv(count, cellsY);
  } else {
    cellsX = CellsThatFit(0, rect.width);
    cellsY = CellsThatFit(1, rect.height);
  }
  // The corner's value holds right in its low bit and lower in its high bit: LowerRight is 3,
  // giving 1 and 1.
  int cornerX = static_cast<int>(m_startCorner) % 2;
  int cornerY = static_cast<int>(m_startCorner) / 2;
  int perMainAxis = 0, actualX = 0, actualY = 0;
  if (m_startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // The block to align is no larger than the children need: with room for 5 columns, 3 children
    // give a block 3 wide. count is at least 1 here, so the upper bounds of the clamps never fall
    // below 1.
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
  }
  Vector2 required{static_cast<float>(actualX) * m_cellSize.x + static_cast<float>(actualX - 1) * m_spacing.x,
                   static_cast<float>(actualY) * m_cellSize.y + static_cast<float>(actualY - 1) * m_spacing.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    // With 3 per row, index 5 lands at x 2, y 1. A right or lower start corner mirrors the
    // position below, so x 2 becomes 0 in a block 3 wide.
    int x = m_startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = m_startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(m_rectChildren[i], 0, start.x + (m_cellSize.x + m_spacing.x) * static_cast<float>(x),
                      m_cellSize.x, 1);
    SetChildAlongAxis(m_rectChildren[i], 1, start.y + (m_cellSize.y + m_spacing.y) * static_cast<float>(y),
                      m_cellSize.y, 1);
  }
}

}  // namespace Platform
