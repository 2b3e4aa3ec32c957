/*
 * Feeds the recycling grid with item numbers and keeps its selection. Items go from SetDataCount
 * to the base class and reach the scripts through each cell's UpdateContent. ScrollTo and JumpTo
 * pass through UpdateSelection before they move, and the two protected overrides supply the row
 * component and the cell object.
 */
#include "ui/MyGridView.h"

#include <algorithm>
#include <numeric>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

void MyGridCell::UpdateContent(int itemData) {
  if (UpdateContentCallBack) UpdateContentCallBack(itemData);
}

void MyGridCell::UpdatePosition(float position) { RecyclingGridCell::UpdatePosition(position); }

void MyGridCell::OnDestroy() { UpdateContentCallBack = nullptr; }

void MyGridView::SetDataCount(int dataCount) {
  Initialize();
  // Clamped before the cast, since -3 turned into a size_t would ask for an enormous vector.
  std::vector<int> items(static_cast<size_t>(std::max(dataCount, 0)));
  std::iota(items.begin(), items.end(), 0);
  UpdateContents(std::move(items));
}

void MyGridView::UpdateSelection(int index) {
  if (index == Context().SelectedIndex) return;
  Context().SelectedIndex = index;
  Refresh();
}

void MyGridView::ScrollTo(int index, float duration, Platform::Ease easing, Alignment alignment) {
  UpdateSelection(index);
  // The index is an item's, not a row's.
  ScrollToItem(index, duration, easing, AlignmentPosition(alignment));
}

void MyGridView::JumpTo(int index, Alignment alignment) {
  UpdateSelection(index);
  JumpToItem(index, AlignmentPosition(alignment));
}

void MyGridView::OnCellClicked(std::function<void(int)> callback) { Context().OnCellClicked = std::move(callback); }

Platform::Transform* MyGridView::GetCellContainer() const { return RecyclingGridView::GetCellContainer(); }

Platform::RecyclingGridCellGroup* MyGridView::AddCellGroup(Platform::GameObject& row) {
  return row.AddComponent<CellGroup>();
}

Platform::GameObject* MyGridView::CreateGridCell(Platform::Transform* row) {
  return Platform::Templates::Instantiate(cellPrefab, row);
}
