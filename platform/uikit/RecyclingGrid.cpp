/*
 * Maps a flat run of items onto the rows of a recycling list, each row being a list cell that owns
 * several grid cells. SetGridItemCount turns items into a row count for the base list; CreateCell
 * builds a row with its cells, and UpdateCellContent fills that row for a given row index. Grid
 * cells are held through handles, so code that walks them skips those that no longer resolve.
 */
#include "platform/uikit/RecyclingGrid.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Platform {

// Leaves out cells that are gone, so a position in the result may differ from the cell's column.
std::vector<RecyclingListCellBase*> RecyclingGridCellGroup::Cells() const {
  std::vector<RecyclingListCellBase*> out;
  for (const auto& h : m_gridCells)
    if (RecyclingListCellBase* c = h.Get()) out.push_back(c);
  return out;
}

RecyclingGridBase* RecyclingGridCellGroup::Grid() const { return dynamic_cast<RecyclingGridBase*>(m_view.Get()); }

void RecyclingGridCellGroup::OnHidden() {
  for (const auto& h : m_gridCells)
    if (RecyclingListCellBase* c = h.Get()) c->m_index = -1;
}

void RecyclingGridCellGroup::UpdatePosition(float position) {
  if (RecyclingGridBase* grid = Grid()) {
    if (auto* rect = dynamic_cast<RectTransform*>(GetTransform())) {
      // Only the extent along the scroll axis is refreshed, which lets a changed cell size reach
      // existing rows; the other extent is kept.
      Vector2 size = rect->GetSizeDelta();
      (grid->IsVertical() ? size.y : size.x) = grid->GetCellSize();
      rect->SetSizeDelta(size);
    }
  }
  RecyclingListCellBase::UpdatePosition(position);
  for (size_t j = 0; j < m_gridCells.size(); ++j) {
    if (RecyclingListCellBase* c = m_gridCells[j].Get()) c->UpdatePosition(static_cast<float>(j));
  }
}

void RecyclingGridCellGroup::PlaceGridCell(RecyclingListCellBase& cell, float position) {
  RecyclingGridBase* grid = Grid();
  auto* rect = dynamic_cast<RectTransform*>(cell.GetTransform());
  if (!grid || !rect) return;
  Vector2 size = grid->m_cellSize;
  bool vertical = grid->IsVertical();
  float across = vertical ? size.x : size.y;
  float count = static_cast<float>(m_gridCells.size());
  // Centres the cells on the row's middle. Three cells 100 wide with spacing 10 get offsets of
  // -110, 0 and 110.
  float offset = (across + grid->m_spacingWithinRow) * (position - (count - 1) * 0.5f);
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  // The offset is negated in a horizontal grid because y points up, so cells run from top to
  // bottom.
  rect->SetAnchoredPosition(vertical ? Vector2{offset, 0} : Vector2{0, -offset});
}

void RecyclingGridBase::SetCellsPerRow(int count) {
  count = std::max(count, 1);
  if (count == m_cellsPerRow) return;
  m_cellsPerRow = count;
  // Existing rows hold the old number of cells and cannot be reused. The new count is stored
  // first, as both the rebuilt rows and the row count below depend on it.
  DestroyCells();
  m_cellCreationFailed = false;
  SetGridItemCount(m_gridItemCount);
}

void RecyclingGridBase::SetGridCellSize(Vector2 size) {
  m_cellSize = size;
  Relayout();
}

void RecyclingGridBase::SetSpacingWithinRow(float v) {
  m_spacingWithinRow = v;
  Relayout();
}

namespace {
// Rounds down for negative items too: with 3 per row, -1 and -3 give row -1 and -4 gives row -2,
// where plain division would give 0 for -1. The 64-bit step keeps the negation of the lowest int
// from overflowing.
int RowOf(int item, int perRow) { return item >= 0 ? item / perRow : -((-static_cast<int64_t>(item) + perRow - 1) / perRow); }
}  // namespace

void RecyclingGridBase::ScrollToItem(int item, float duration, Ease ease, float alignment) {
  ScrollTo(RowOf(item, m_cellsPerRow), duration, ease, alignment);
}

void RecyclingGridBase::JumpToItem(int item, float alignment) { JumpTo(RowOf(item, m_cellsPerRow), alignment); }

void RecyclingGridBase::SetGridItemCount(int count) {
  m_gridItemCount = std::max(count, 0);
  // Adds one row for a remainder, so 7 items at 3 per row make 2 + 1 = 3 rows. Adding to the count
  // before dividing could overflow for a very large count.
  SetItemCount(m_gridItemCount / m_cellsPerRow + (m_gridItemCount % m_cellsPerRow > 0 ? 1 : 0));
}

RecyclingGridCellGroup* RecyclingGridBase::AddCellGroup(GameObject& row) {
  return row.AddComponent<RecyclingGridCellGroup>();
}

RecyclingListCellBase* RecyclingGridBase::FindCell(GameObject& rowObject) const {
  // Returns the row's group, since to the base list a whole row is one cell.
  return rowObject.GetComponent<RecyclingGridCellGroup>();
}

GameObject* RecyclingGridBase::CreateCell(Transform* container) {
  GameObject* rowObject = CreateUIObject("CellGroup", container);
  auto* rect = dynamic_cast<RectTransform*>(rowObject->GetTransform());
  // Stretched across the container, one cell long along the axis.
  bool vertical = IsVertical();
  rect->SetAnchorMin(vertical ? Vector2{0, 1} : Vector2{0, 0});
  rect->SetAnchorMax(vertical ? Vector2{1, 1} : Vector2{0, 1});
  rect->SetSizeDelta(vertical ? Vector2{0, m_cellSize.y} : Vector2{m_cellSize.x, 0});
  RecyclingGridCellGroup* row = AddCellGroup(*rowObject);
  if (!row) return rowObject;
  for (int j = 0; j < m_cellsPerRow; ++j) {
    GameObject* cellObject = CreateGridCell(rowObject->GetTransform());
    RecyclingListCellBase* cell = cellObject ? cellObject->GetComponent<RecyclingListCellBase>() : nullptr;
    if (!cell) {
      // Reported once, not for each cell of each row; SetCellsPerRow clears the flag.
      if (!m_cellCreationFailed) {
        Log::Error("[RecyclingGrid] " + Describe() + ": the cell template made no grid cell");
        m_cellCreationFailed = true;
      }
      if (cellObject) Object::Destroy(cellObject);
      continue;
    }
    cell->m_view = this;
    cell->m_row = row;
    row->m_gridCells.emplace_back(cell);
  }
  return rowObject;
}

void RecyclingGridBase::UpdateCellContent(RecyclingListCellBase& rowCell, int rowIndex) {
  auto* row = dynamic_cast<RecyclingGridCellGroup*>(&rowCell);
  if (!row) return;
  for (size_t j = 0; j < row->m_gridCells.size(); ++j) {
    RecyclingListCellBase* cell = row->m_gridCells[j].Get();
    if (!cell) continue;
    // Computed in 64 bits so a high row index cannot overflow before the range check. With 7 items
    // at 3 per row, row 2 covers items 6 to 8; item 6 is shown, 7 and 8 are hidden.
    int64_t item = static_cast<int64_t>(rowIndex) * m_cellsPerRow + static_cast<int64_t>(j);
    GameObject* go = cell->GetGameObject();
    if (item >= m_gridItemCount) {
      cell->m_index = -1;
      if (go->ActiveSelf()) go->SetActive(false);
      continue;
    }
    // Set before activation, so code that runs when the object becomes active reads the new index.
    cell->m_index = static_cast<int>(item);
    if (!go->ActiveSelf()) go->SetActive(true);
    cell->UpdatePosition(static_cast<float>(j));
    UpdateGridCellContent(*cell, static_cast<int>(item));
  }
}

}  // namespace Platform
