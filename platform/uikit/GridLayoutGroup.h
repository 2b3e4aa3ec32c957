#pragma once
// The grid layout group: children in cells of one size, filled row by row (or column by column) from a
// start corner. Main thread only.
//
// Cells per row and rows: a fixed column or row count when the constraint says so (the other count
// follows from the number of children), else as many as fit the group's rect inside its padding (at
// least one). The block of cells is placed by the child alignment inside the padding. A cell size plus
// spacing of 0 or less along an axis fits without limit there (one row or one column). The group
// reports min and preferred sizes for the cells it needs (no flexible size).
#include "platform/uikit/LayoutGroup.h"

namespace Platform {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner GetStartCorner() const { return m_startCorner; }
  void SetStartCorner(Corner v) { SetProperty(m_startCorner, v); }
  Axis GetStartAxis() const { return m_startAxis; }
  void SetStartAxis(Axis v) { SetProperty(m_startAxis, v); }
  Vector2 GetCellSize() const { return m_cellSize; }
  void SetCellSize(Vector2 v) { SetProperty(m_cellSize, v); }
  Vector2 GetSpacing() const { return m_spacing; }
  void SetSpacing(Vector2 v) { SetProperty(m_spacing, v); }
  Constraint GetConstraint() const { return m_constraint; }
  void SetConstraint(Constraint v) { SetProperty(m_constraint, v); }
  // Columns or rows of a fixed constraint; at least 1.
  int GetConstraintCount() const { return m_constraintCount; }
  void SetConstraintCount(int v) { SetProperty(m_constraintCount, v < 1 ? 1 : v); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  // Cells that fit along `axis` in `length` (at least 1; int max when a cell takes no room).
  int CellsThatFit(int axis, float length) const;
  void SetCellsAlongAxis(int axis);

  Corner m_startCorner = Corner::UpperLeft;
  Axis m_startAxis = Axis::Horizontal;
  Vector2 m_cellSize{100, 100};
  Vector2 m_spacing{0, 0};
  Constraint m_constraint = Constraint::Flexible;
  int m_constraintCount = 2;
};

}  // namespace Platform
