#pragma once
// Layout groups: the base that lays out an object's children, and the tracker of the rect properties a
// layout drives. Main thread only.
//
// A layout group is a layout element (it reports the sizes its children need, per axis) and a layout
// controller (it places and sizes its children). The layout pass (Layout.h) asks every element for its
// horizontal input (children first; the base refreshes the list of layout children here), lets every
// controller set the horizontal layout (parents first), then does the same vertically.
//
// Layout children: the direct children with a rect transform that are active in the hierarchy and not
// ignoring layout (an enabled ILayoutIgnorer on the child saying so), in child order.
//
// A group marks its layout for rebuild when it is enabled or disabled, when one of its settings changes,
// when its children change (added, removed, reordered) and, when it is the topmost group of its
// hierarchy, when its rect changes size; the size changes the layout pass itself makes count for
// nothing, so a layout settles in one pass.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/Layout.h"
#include "platform/uikit/RectTransform.h"

namespace Platform {

// Where children sit in the room a group has: upper, middle or lower row; left, centre or right column.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// Padding of a group, in its rect's units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

// Bit flags of the rect transform properties a layout drives.
enum class DrivenTransformProperties : int32_t {
  None = 0,
  AnchoredPositionX = 1 << 1,
  AnchoredPositionY = 1 << 2,
  AnchoredPositionZ = 1 << 3,
  Rotation = 1 << 4,
  ScaleX = 1 << 5,
  ScaleY = 1 << 6,
  ScaleZ = 1 << 7,
  AnchorMinX = 1 << 8,
  AnchorMinY = 1 << 9,
  AnchorMaxX = 1 << 10,
  AnchorMaxY = 1 << 11,
  SizeDeltaX = 1 << 12,
  SizeDeltaY = 1 << 13,
  PivotX = 1 << 14,
  PivotY = 1 << 15,
  AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
  Anchors = AnchorMinX | AnchorMinY | AnchorMaxX | AnchorMaxY,
  SizeDelta = SizeDeltaX | SizeDeltaY,
  Pivot = PivotX | PivotY,
};
constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
  return static_cast<DrivenTransformProperties>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr DrivenTransformProperties operator&(DrivenTransformProperties a, DrivenTransformProperties b) {
  return static_cast<DrivenTransformProperties>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

// Records which properties of which rects a driver (a layout component) controls. Entries of destroyed
// rects are ignored. Every tracker is known to the process so the driven state of a rect can be asked.
class DrivenRectTransformTracker {
 public:
  DrivenRectTransformTracker();
  ~DrivenRectTransformTracker();
  DrivenRectTransformTracker(const DrivenRectTransformTracker&) = delete;
  DrivenRectTransformTracker& operator=(const DrivenRectTransformTracker&) = delete;

  void Add(const Object* driver, RectTransform* rect, DrivenTransformProperties properties);
  // Forgets every entry (the rects are no longer driven by this tracker).
  void Clear();
  size_t Count() const { return m_entries.size(); }

  // The properties of `rect` that any live tracker drives.
  static DrivenTransformProperties GetDrivenProperties(const RectTransform* rect);

 private:
  struct Entry {
    const Object* driver;
    Handle<RectTransform> rect;
    DrivenTransformProperties properties;
  };
  std::vector<Entry> m_entries;
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup, public RectTransformListener {
 public:
  RectOffset GetPadding() const { return m_padding; }
  void SetPadding(RectOffset v);
  TextAnchor GetChildAlignment() const { return m_childAlignment; }
  void SetChildAlignment(TextAnchor v);

  RectTransform* GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }
  // The layout children as of the last horizontal input step.
  const std::vector<RectTransform*>& RectChildren() const { return m_rectChildren; }
  const DrivenRectTransformTracker& Tracker() const { return m_tracker; }

  // Refreshes the list of layout children (subclasses then compute their horizontal sizes).
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override = 0;

  float GetMinWidth() const override { return m_totalMin[0]; }
  float GetPreferredWidth() const override { return m_totalPreferred[0]; }
  float GetFlexibleWidth() const override { return m_totalFlexible[0]; }
  float GetMinHeight() const override { return m_totalMin[1]; }
  float GetPreferredHeight() const override { return m_totalPreferred[1]; }
  float GetFlexibleHeight() const override { return m_totalFlexible[1]; }
  int GetLayoutPriority() const override { return 0; }

  void OnRectTransformDimensionsChange() override;
  void OnTransformChildrenChanged() override;

 protected:
  LayoutGroup() = default;
  void OnEnable() override;
  void OnDisable() override;

  // Marks this group's layout for rebuild (nothing while it is not active and enabled).
  void SetDirty();
  template <class T>
  void SetProperty(T& field, T value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

  float GetTotalMinSize(int axis) const { return m_totalMin[axis]; }
  float GetTotalPreferredSize(int axis) const { return m_totalPreferred[axis]; }
  float GetTotalFlexibleSize(int axis) const { return m_totalFlexible[axis]; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  // 0, 0.5 or 1: where the child alignment puts children along `axis` (0 = left / top).
  float GetAlignmentOnAxis(int axis) const;
  // Where a block of `requiredSpaceWithoutPadding` starts along `axis`, from the left / top edge.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Places `rect` along `axis` at `pos` from the left / top edge (anchored there), with `size` when given
  // (scaled by `scaleFactor` for the placement), and records what is driven.
  void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float scaleFactor = 1);
  void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scaleFactor);
  bool IsRootLayoutGroup() const;
  // Forgets layout children destroyed since the list was made (scripts may call a layout step after
  // destroying a child). Every step calls it before it walks the list.
  void DropDestroyedChildren();

  std::vector<RectTransform*> m_rectChildren;
  std::vector<Handle<RectTransform>> m_rectChildHandles;  // the same children, to tell which are gone
  DrivenRectTransformTracker m_tracker;

 private:
  RectOffset m_padding;
  TextAnchor m_childAlignment = TextAnchor::UpperLeft;
  float m_totalMin[2] = {0, 0};
  float m_totalPreferred[2] = {0, 0};
  float m_totalFlexible[2] = {0, 0};
};

}  // namespace Platform
