#pragma once
// The recycling grid the scripts use: int items in rows of `CellCount` cells made from an object
// template, each cell handing its item to a script callback. Main thread only.
//
// As MyScrollView for the items and the selection. Rows are MyGridView::CellGroup objects built from
// `cellPrefab` when the grid first needs them; changing CellCount builds new rows, changing the cell size
// (GridCellSize) or a spacing re-lays the grid out at once, SetCellSize at the next re-layout.
#include <functional>
#include <string>
#include <vector>

#include "platform/uikit/RecyclingGrid.h"
#include "ui/MyScrollView.h"

// Shared by the cells of one MyGridView.
class MyGridContext : public Platform::RecyclingListContext {
 public:
  int SelectedIndex = -1;
  // Stored for the scripts; the host never calls it.
  std::function<void(int)> OnCellClicked;
};

class MyGridCell : public Platform::RecyclingGridCell<int, MyGridContext> {
 public:
  std::function<void(int)> UpdateContentCallBack;

  void UpdateContent(int itemData) override;
  int Index() const { return GetIndex(); }
  void UpdatePosition(float position) override;
  // Drops UpdateContentCallBack; runs when the cell is destroyed, and the scripts may call it.
  void OnDestroy() override;
  // Does nothing.
  void Initialize() {}
};

class MyGridView : public Platform::RecyclingGridView<int, MyGridContext> {
 public:
  // A row of the grid: the package's default row group, nothing added.
  class CellGroup : public Platform::RecyclingGridCellGroup {};

  // The object template of a cell (one carrying a MyGridCell).
  std::string cellPrefab;

  void SetDataCount(int dataCount);
  void ScrollTo(int index, float duration, Platform::Ease easing, Alignment alignment);
  void JumpTo(int index, Alignment alignment);
  // Stores a new selection and gives every visible cell its item again; the same index changes nothing.
  void UpdateSelection(int index);
  void OnCellClicked(std::function<void(int)> callback);
  float PaddingTop() const { return GetPaddingHead(); }
  void PaddingTop(float v) { SetPaddingHead(v); }
  float PaddingBottom() const { return GetPaddingTail(); }
  void PaddingBottom(float v) { SetPaddingTail(v); }
  float SpacingY() const { return GetSpacing(); }
  void SpacingY(float v) { SetSpacing(v); }
  float SpacingX() const { return GetSpacingWithinRow(); }
  void SpacingX(float v) { SetSpacingWithinRow(v); }
  int CellCount() const { return GetCellsPerRow(); }
  void CellCount(int v) { SetCellsPerRow(v); }
  Platform::Vector2 GridCellSize() const { return GetGridCellSize(); }
  void GridCellSize(Platform::Vector2 v) { SetGridCellSize(v); }
  void SetCellSize(Platform::Vector2 size) { SetCellSizeWithoutRelayout(size); }
  Platform::Transform* GetCellContainer() const;

 protected:
  Platform::RecyclingGridCellGroup* AddCellGroup(Platform::GameObject& row) override;
  Platform::GameObject* CreateGridCell(Platform::Transform* row) override;
};
