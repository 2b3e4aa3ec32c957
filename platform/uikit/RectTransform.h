#pragma once
// The rect transform: a transform with a rectangle laid out against its parent's. Main thread only.
//
// Geometry (all in the parent's local space; a parent without a rect counts as a zero-size rect at
// its origin):
//   size        = parent size * (anchorMax - anchorMin) + sizeDelta
//   rect        = (-pivot * size, size), in this object's own local space
//   local x, y  = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// The anchored position and size delta are what is kept: when the parent's rect changes, the local
// position follows. Moving the object through the transform (local or world position) updates the
// anchored position instead. Re-parenting keeps the anchored position when the local position was kept
// (SetParent with worldPositionStays false), and the world position otherwise.
//
// Components on the object that implement RectTransformListener hear when the rect's size changes and
// when its children change (one added, removed or moved among its siblings).
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

class RectTransformListener {
 public:
  virtual ~RectTransformListener() = default;
  virtual void OnRectTransformDimensionsChange() = 0;
  virtual void OnTransformChildrenChanged() {}
};

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform() = default;

  Vector2 GetAnchorMin() const { return m_anchorMin; }
  void SetAnchorMin(Vector2 v);
  Vector2 GetAnchorMax() const { return m_anchorMax; }
  void SetAnchorMax(Vector2 v);
  Vector2 GetPivot() const { return m_pivot; }
  void SetPivot(Vector2 v);
  Vector2 GetSizeDelta() const { return m_sizeDelta; }
  void SetSizeDelta(Vector2 v);
  Vector2 GetAnchoredPosition() const { return m_anchoredPosition; }
  void SetAnchoredPosition(Vector2 v);
  Vector3 GetAnchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);
  // Lower-left and upper-right corners relative to their anchors.
  Vector2 GetOffsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 GetOffsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space (relative to the pivot).
  Rect GetRect() const;
  // The parent's rect (zero when the parent has none).
  Rect GetParentRect() const;
  RectTransform* GetParentRectTransform() const;

  // Sets the size along one axis, keeping the anchors (the size delta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 corners[4]) const;
  void GetWorldCorners(Vector3 corners[4]) const;

 protected:
  void OnTransformParentChanged() override;
  void OnTransformChildrenChanged() override;
  void OnLocalTransformChanged() override;
  void TakeOver(const Transform& previous) override;

 private:
  friend class Canvas;
  Vector2 ParentSize() const;
  Vector2 ReferencePoint() const;  // where the anchored position is measured from, in parent space
  Vector2 Size() const;
  // Writes the local position from the anchored position, then tells dependents of any size change.
  void Apply(bool forceChildren = false);
  void OnParentRectChanged();
  void NotifySizeChanged();

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_sizeDelta{100, 100};
  Vector2 m_anchoredPosition{0, 0};
  Vector3 m_appliedLocal;  // local position as last written or seen
  Vector2 m_lastSize{100, 100};
  bool m_applying = false;
};

// Creates an active scene object with a rect transform, optionally under `parent` (its local placement
// and anchored position are kept).
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

// Screen-point conversions for overlay canvases, whose world space is the screen in pixels (this layer
// has no cameras): the screen point is cast along the z axis onto the rect's plane.
class RectTransformUtility {
 public:
  // False when the rect's plane is parallel to the z axis.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector3& outWorld);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& outLocal);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
  static Vector2 WorldToScreenPoint(Vector3 world) { return {world.x, world.y}; }
};

}  // namespace Platform
