#pragma once
// The recycling list: a scroll rect that shows any number of items with only the cells in view alive.
// Main thread only.
//
// Set-up: the list is a component on the object of a ScrollRect; the scroll rect's content is the cell
// container. Its axis is the scroll rect's: vertical when `vertical` is set (item 0 at the top), else
// horizontal (item 0 at the left). Initialize (run again at will, and on first need) finds them,
// anchors the content to the viewport's head edge, stretched across, and subscribes to the scroll rect;
// without a scroll rect or content it logs an error and the list stays inert. The content must be a
// child of the viewport (as in every scroll view).
//
// Geometry along the axis: cell i's head edge lies paddingHead + i (cellSize + spacing) from the
// content's head; the content is paddingHead + n cellSize + (n - 1) spacing + paddingTail long. The
// scroll offset is how far the content has moved from resting at the viewport's head (0 at the head,
// growing as later items come into view); its scroll range is 0 .. max(0, content - viewport).
//
// Cells: a cell is made by the subclass (CreateCell, from a template), placed as a child of the
// container, and kept. Each update shows exactly the items whose cells overlap the viewport: a cell
// whose item left the view is hidden (object deactivated, index -1) and reused for the next item that
// comes into view; a reused or new cell gets its index, its position (UpdatePosition) and its content
// (the subclass's UpdateCellContent) before it is shown, so it never shows the item it had before.
// Updates run when the content moves (the scroll rect's moved hook, and after all frame updates when the
// offset or viewport length changed), on Relayout, Refresh and new items.
//
// Scrolling to an item: its head edge goes to `alignment` of the free room of the viewport (0 puts the
// item at the head, 1 at the tail, 0.5 in the middle), clamped to the scroll range unless the scroll
// rect is Unrestricted. JumpTo goes there at once; ScrollTo glides there in unscaled time with an easing
// (a duration of 0 or less jumps). A glide stops when a drag begins; either stops the scroll rect's own
// movement.
//
// A cell size or spacing that is not finite, or a cell size plus spacing of 0 or less, shows no cells.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/Easing.h"
#include "platform/uikit/RectTransform.h"

namespace Platform {

class RecyclingListBase;
class RecyclingGridCellGroup;
class ScrollRect;

// What the cells of one view share; the views' contexts derive from it.
class RecyclingListContext {
 public:
  virtual ~RecyclingListContext() = default;
};

// A cell of a list (or of a grid's row). The view sets its index before it shows it.
class RecyclingListCellBase : public Behaviour {
 public:
  // The data index the cell shows; -1 while it shows none.
  int GetIndex() const { return m_index; }
  RecyclingListContext* GetContextBase() const;
  // The view that made the cell (null once it is gone).
  RecyclingListBase* GetView() const { return m_view.Get(); }
  // Places the cell: for a list cell `position` is the distance of its head edge from the content's
  // head edge along the axis; for a grid cell its place in the row (0 for the first). Subclasses that
  // override it call this to keep the view's placement.
  virtual void UpdatePosition(float position);

 protected:
  // The view hid the cell (it shows no item now).
  virtual void OnHidden() {}

 private:
  friend class RecyclingListBase;
  friend class RecyclingGridBase;
  friend class RecyclingGridCellGroup;
  int m_index = -1;
  Handle<RecyclingListBase> m_view;
  Handle<RecyclingGridCellGroup> m_row;  // set for a grid's cell
};

class RecyclingListBase : public Behaviour {
 public:
  ~RecyclingListBase() override;
  float GetPaddingHead() const { return m_paddingHead; }
  void SetPaddingHead(float v);
  float GetPaddingTail() const { return m_paddingTail; }
  void SetPaddingTail(float v);
  float GetSpacing() const { return m_spacing; }
  void SetSpacing(float v);

  void Initialize();
  bool IsInitialized() const { return m_initialized; }
  int GetItemCount() const { return m_itemCount; }

  // Re-measures the content, places the visible cells again and shows the items now in view.
  void Relayout();
  // Relayout, and every visible cell gets its content again.
  void Refresh();
  void ScrollTo(int index, float duration, Ease ease, float alignment);
  void JumpTo(int index, float alignment);
  bool IsGliding() const { return m_glide.active; }

  ScrollRect* GetScrollRect() const { return m_scrollRect.Get(); }
  // The object under which the cells are placed (the scroll rect's content); null before set-up.
  RectTransform* GetCellContainer() const { return m_container.Get(); }
  bool IsVertical() const { return m_vertical; }
  float GetScrollOffset() const;
  void SetScrollOffset(float offset);
  float GetMaxScrollOffset() const;
  // The offset that ScrollTo / JumpTo aim for.
  float GetTargetOffset(int index, float alignment) const;
  // Cells showing an item, in index order (valid until the next update).
  const std::vector<RecyclingListCellBase*>& VisibleCells() const { return m_window; }
  // Every cell made so far and still alive (shown or hidden).
  int GetCellCount() const;

 protected:
  RecyclingListBase() = default;
  // Extent of one cell along the axis.
  virtual float GetCellSize() const = 0;
  // Makes a cell object under `container`; it or its root carries the cell component. Null on failure.
  virtual GameObject* CreateCell(Transform* container) = 0;
  virtual void UpdateCellContent(RecyclingListCellBase& cell, int index) = 0;
  virtual RecyclingListContext* GetContext() = 0;
  // Places a cell of this view along the axis (the default UpdatePosition).
  virtual void PlaceCell(RecyclingListCellBase& cell, float position);
  // The component of a new cell object that this view drives.
  virtual RecyclingListCellBase* FindCell(GameObject& cellObject) const;
  // The items changed: shows `count` items (0 or more) and gives every visible cell its content.
  void SetItemCount(int count);
  // Hides and destroys every cell; later updates make new ones.
  void DestroyCells();

  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend class RecyclingListCellBase;
  enum class Pass { Scroll, Relayout, Refresh };
  void UpdateCells(Pass pass);
  void RunUpdate(Pass pass);
  float ViewLength() const;
  float ContentLength() const;
  void Hide(RecyclingListCellBase& cell);
  RecyclingListCellBase* TakeHiddenCell();
  void Unsubscribe();

  float m_paddingHead = 0;
  float m_paddingTail = 0;
  float m_spacing = 0;
  int m_itemCount = 0;
  bool m_initialized = false;
  bool m_vertical = true;
  Handle<ScrollRect> m_scrollRect;
  Handle<RectTransform> m_container;
  std::vector<Handle<RecyclingListCellBase>> m_cells;
  std::vector<RecyclingListCellBase*> m_window;
  std::vector<Handle<RecyclingListCellBase>> m_leaving;  // cells that left the view in this update
  float m_lastOffset = 0;
  float m_lastViewLength = -1;
  bool m_creationFailed = false;
  bool m_updating = false;
  int m_pendingPass = -1;
  struct Glide {
    bool active = false;
    float from = 0, to = 0, duration = 0, elapsed = 0;
    Ease ease = Ease::Linear;
  } m_glide;
};

// A list cell that shows items of type TItem.
template <class TItem, class TContext = RecyclingListContext>
class RecyclingListCell : public RecyclingListCellBase {
 public:
  // Shows `item`; GetIndex() already reads its index.
  virtual void UpdateContent(TItem item) = 0;
  TContext* GetContext() const { return static_cast<TContext*>(GetContextBase()); }
};

// A recycling list of TItem values, its cells sharing one TContext.
template <class TItem, class TContext = RecyclingListContext>
class RecyclingListView : public RecyclingListBase {
 public:
  void UpdateContents(std::vector<TItem> items) {
    m_items = std::move(items);
    SetItemCount(static_cast<int>(m_items.size()));
  }
  const std::vector<TItem>& GetItems() const { return m_items; }
  TContext& Context() { return *m_context; }
  // The context is shared with whoever holds it (scripts reach it through the cells).
  const std::shared_ptr<TContext>& ContextPtr() const { return m_context; }

 protected:
  void UpdateCellContent(RecyclingListCellBase& cell, int index) override {
    if (auto* c = dynamic_cast<RecyclingListCell<TItem, TContext>*>(&cell)) c->UpdateContent(m_items[index]);
  }
  RecyclingListContext* GetContext() override { return m_context.get(); }

 private:
  std::vector<TItem> m_items;
  std::shared_ptr<TContext> m_context = std::make_shared<TContext>();
};

}  // namespace Platform
