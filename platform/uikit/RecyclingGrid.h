#pragma once
// The recycling grid: a recycling list whose cells are rows (cell groups) of a fixed number of cells.
// Main thread only.
//
// A row holds `cellsPerRow` cells side by side across the scroll axis, centred in the row, `spacing
// within a row` apart, each sized to the cell size; rows follow each other along the axis like list
// cells, the cell size's extent along the axis long and `spacing` (between rows) apart. Item k is cell
// k % cellsPerRow of row k / cellsPerRow; the cells of the last row beyond the last item are hidden
// (index -1). Rows are built when the grid first needs them: a row object under the container with the
// cell group (AddCellGroup: the default group, or a subclass's) and its cells made from the subclass's
// cell template (CreateGridCell). Changing the cells per row destroys the rows and builds new ones;
// changing the cell size or a spacing re-lays the grid out (SetCellSizeWithoutRelayout waits for the
// next re-layout).
#include <memory>
#include <vector>

#include "platform/uikit/RecyclingList.h"

namespace Platform {

class RecyclingGridBase;

// The default row of a grid.
class RecyclingGridCellGroup : public RecyclingListCellBase {
 public:
  // The row's cells, in order across the row.
  std::vector<RecyclingListCellBase*> Cells() const;
  // Places the row along the axis, then its cells across it.
  void UpdatePosition(float position) override;

 private:
  friend class RecyclingGridBase;
  friend class RecyclingListCellBase;
  RecyclingGridBase* Grid() const;
  void OnHidden() override;
  void PlaceGridCell(RecyclingListCellBase& cell, float position);
  std::vector<Handle<RecyclingListCellBase>> m_gridCells;
};

class RecyclingGridBase : public RecyclingListBase {
 public:
  // At least 1.
  int GetCellsPerRow() const { return m_cellsPerRow; }
  void SetCellsPerRow(int count);
  Vector2 GetGridCellSize() const { return m_cellSize; }
  void SetGridCellSize(Vector2 size);
  void SetCellSizeWithoutRelayout(Vector2 size) { m_cellSize = size; }
  float GetSpacingWithinRow() const { return m_spacingWithinRow; }
  void SetSpacingWithinRow(float v);
  int GetGridItemCount() const { return m_gridItemCount; }
  // ScrollTo / JumpTo of the row that holds item `item`.
  void ScrollToItem(int item, float duration, Ease ease, float alignment);
  void JumpToItem(int item, float alignment);

 protected:
  RecyclingGridBase() = default;
  float GetCellSize() const override { return IsVertical() ? m_cellSize.y : m_cellSize.x; }
  GameObject* CreateCell(Transform* container) override;
  void UpdateCellContent(RecyclingListCellBase& row, int rowIndex) override;
  RecyclingListCellBase* FindCell(GameObject& rowObject) const override;
  // Puts the row component on a new row object.
  virtual RecyclingGridCellGroup* AddCellGroup(GameObject& row);
  // Makes one cell object under `row` (its root carries the cell component); null on failure.
  virtual GameObject* CreateGridCell(Transform* row) = 0;
  virtual void UpdateGridCellContent(RecyclingListCellBase& cell, int itemIndex) = 0;
  // The items changed: `count` items in ceil(count / cellsPerRow) rows.
  void SetGridItemCount(int count);

 private:
  friend class RecyclingGridCellGroup;
  int m_cellsPerRow = 1;
  Vector2 m_cellSize{100, 100};
  float m_spacingWithinRow = 0;
  int m_gridItemCount = 0;
  bool m_cellCreationFailed = false;
};

// A grid cell that shows items of type TItem.
template <class TItem, class TContext = RecyclingListContext>
class RecyclingGridCell : public RecyclingListCellBase {
 public:
  virtual void UpdateContent(TItem item) = 0;
  TContext* GetContext() const { return static_cast<TContext*>(GetContextBase()); }
};

template <class TItem, class TContext = RecyclingListContext>
class RecyclingGridView : public RecyclingGridBase {
 public:
  void UpdateContents(std::vector<TItem> items) {
    m_items = std::move(items);
    SetGridItemCount(static_cast<int>(m_items.size()));
  }
  const std::vector<TItem>& GetItems() const { return m_items; }
  TContext& Context() { return *m_context; }
  // The context is shared with whoever holds it (scripts reach it through the cells).
  const std::shared_ptr<TContext>& ContextPtr() const { return m_context; }

 protected:
  void UpdateGridCellContent(RecyclingListCellBase& cell, int itemIndex) override {
    if (auto* c = dynamic_cast<RecyclingGridCell<TItem, TContext>*>(&cell)) c->UpdateContent(m_items[itemIndex]);
  }
  RecyclingListContext* GetContext() override { return m_context.get(); }

 private:
  std::vector<TItem> m_items;
  std::shared_ptr<TContext> m_context = std::make_shared<TContext>();
};

}  // namespace Platform
