#pragma once
// The recycling list the scripts use: int items (data indices) shown by cells made from an object
// template, each cell handing its item to a script callback. Main thread only.
//
// SetDataCount(n) runs the list's set-up again (the scroll rect and content are looked up anew) and
// shows the items 0 .. n - 1 (a negative n shows none); UpdateData shows the scripts' own ints.
// ScrollTo / JumpTo first select the index: a new selection is stored in the context and every visible
// cell gets its item again; then the list glides or jumps there, the alignment giving the viewport
// position (Upper 0, Lower 1, anything else 0.5). Cells come from the object template named by
// `cellPrefab`; a cell object without a MyCell logs an error once.
#include <functional>
#include <string>
#include <vector>

#include "platform/uikit/RecyclingList.h"

// Where ScrollTo and JumpTo put the item in the viewport.
enum class Alignment { Upper = 0, Middle = 1, Lower = 2 };

// The viewport position of an alignment: Upper 0, Lower 1, every other value 0.5.
float AlignmentPosition(Alignment alignment);

// Shared by the cells of one MyScrollView.
class MyContext : public Platform::RecyclingListContext {
 public:
  int SelectedIndex = -1;
  // Stored for the scripts; the host never calls it.
  std::function<void(int)> OnCellClicked;
};

class MyCell : public Platform::RecyclingListCell<int, MyContext> {
 public:
  // Called with the cell's item whenever it shows one; set by the scripts.
  std::function<void(int)> UpdateContentCallBack;

  void UpdateContent(int itemData) override;
  int Index() const { return GetIndex(); }
  // The package's placement, unchanged.
  void UpdatePosition(float position) override;
  // Drops UpdateContentCallBack; runs when the cell is destroyed, and the scripts may call it.
  void OnDestroy() override;
};

class MyScrollView : public Platform::RecyclingListView<int, MyContext> {
 public:
  // The cell's extent along the scroll axis.
  float cellSize = 100;
  // The object template of a cell (one carrying a MyCell).
  std::string cellPrefab;

  void SetDataCount(int dataCount);
  void UpdateData(std::vector<int> items);
  int DataCount() const { return static_cast<int>(GetItems().size()); }
  void ScrollTo(int index, float duration, Platform::Ease easing, Alignment alignment);
  void JumpTo(int index, Alignment alignment);
  void OnCellClicked(std::function<void(int)> callback);
  float PaddingTop() const { return GetPaddingHead(); }
  void PaddingTop(float v) { SetPaddingHead(v); }
  float PaddingBottom() const { return GetPaddingTail(); }
  void PaddingBottom(float v) { SetPaddingTail(v); }
  float Spacing() const { return GetSpacing(); }
  void Spacing(float v) { SetSpacing(v); }
  Platform::Transform* GetCellContainer() const;

 protected:
  float GetCellSize() const override { return cellSize; }
  Platform::GameObject* CreateCell(Platform::Transform* container) override;

 private:
  // Stores a new selection and gives every visible cell its item again; the same index changes nothing.
  void UpdateSelection(int index);
};
