/*
 * Feeds the recycling list with ints, either counted up by SetDataCount or given by the scripts,
 * and keeps its selection. The base class hands each item to a cell's UpdateContent, which passes
 * it to the script callback. Scrolling and jumping update the selection first, so cells refreshed
 * by it already read the new SelectedIndex.
 */
#include "ui/MyScrollView.h"

#include <algorithm>
#include <numeric>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

float AlignmentPosition(Alignment alignment) {
  switch (alignment) {
    case Alignment::Upper: return 0.0f;
    case Alignment::Lower: return 1.0f;
    default: return 0.5f;
  }
}

void MyCell::UpdateContent(int itemData) {
  // A cell without a callback is skipped, as calling an empty std::function would throw.
  if (UpdateContentCallBack) UpdateContentCallBack(itemData);
}

void MyCell::UpdatePosition(float position) { RecyclingListCell::UpdatePosition(position); }

void MyCell::OnDestroy() { UpdateContentCallBack = nullptr; }

void MyScrollView::SetDataCount(int dataCount) {
  Initialize();
  std::vector<int> items(static_cast<size_t>(std::max(dataCount, 0)));
  std::iota(items.begin(), items.end(), 0);
  UpdateContents(std::move(items));
}

void MyScrollView::UpdateData(std::vector<int> items) { UpdateContents(std::move(items)); }

void MyScrollView::UpdateSelection(int index) {
  if (index == Context().SelectedIndex) return;
  Context().SelectedIndex = index;
  Refresh();
}

void MyScrollView::ScrollTo(int index, float duration, Platform::Ease easing, Alignment alignment) {
  UpdateSelection(index);
  // Qualified because this class's own ScrollTo hides the base one.
  RecyclingListView::ScrollTo(index, duration, easing, AlignmentPosition(alignment));
}

void MyScrollView::JumpTo(int index, Alignment alignment) {
  UpdateSelection(index);
  RecyclingListView::JumpTo(index, AlignmentPosition(alignment));
}

void MyScrollView::OnCellClicked(std::function<void(int)> callback) { Context().OnCellClicked = std::move(callback); }

Platform::Transform* MyScrollView::GetCellContainer() const { return RecyclingListView::GetCellContainer(); }

Platform::GameObject* MyScrollView::CreateCell(Platform::Transform* container) {
  return Platform::Templates::Instantiate(cellPrefab, container);
}
