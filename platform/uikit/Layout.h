#pragma once
// Layout: elements that report sizes, controllers that set them, and the rebuild pass. Main thread only.
//
// The pass runs in the UI rebuild phase for every rect marked for rebuild (MarkLayoutForRebuild marks the
// topmost ancestor that is still driven by a layout group). For each such root: every layout element of
// the subtree computes its horizontal input, children before parents; every controller sets the
// horizontal layout, parents before children (self-controllers of an object before its groups); then the
// same for the vertical axis. Inactive objects and disabled behaviours take no part.
#include "platform/engine/Component.h"

namespace Platform {

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  // A negative value means "not set" (the next element by priority, or 0, applies).
  virtual float GetMinWidth() const { return -1; }
  virtual float GetPreferredWidth() const { return -1; }
  virtual float GetFlexibleWidth() const { return -1; }
  virtual float GetMinHeight() const { return -1; }
  virtual float GetPreferredHeight() const { return -1; }
  virtual float GetFlexibleHeight() const { return -1; }
  virtual int GetLayoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};
// A controller that lays out its children (its parent-side layout roots stop below it).
class ILayoutGroup : public ILayoutController {};
// A controller that sizes its own rect.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool GetIgnoreLayout() const = 0;
};

// Overrides the sizes other elements on the object report (priority 1 beats the graphics' 0).
class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  bool GetIgnoreLayout() const override { return m_ignoreLayout; }
  void SetIgnoreLayout(bool v);
  float GetMinWidth() const override { return m_minWidth; }
  void SetMinWidth(float v);
  float GetMinHeight() const override { return m_minHeight; }
  void SetMinHeight(float v);
  float GetPreferredWidth() const override { return m_preferredWidth; }
  void SetPreferredWidth(float v);
  float GetPreferredHeight() const override { return m_preferredHeight; }
  void SetPreferredHeight(float v);
  float GetFlexibleWidth() const override { return m_flexibleWidth; }
  void SetFlexibleWidth(float v);
  float GetFlexibleHeight() const override { return m_flexibleHeight; }
  void SetFlexibleHeight(float v);
  int GetLayoutPriority() const override { return m_layoutPriority; }
  void SetLayoutPriority(int v);

 protected:
  void OnEnable() override;
  void OnDisable() override { SetDirty(); }

 private:
  void SetDirty();
  bool m_ignoreLayout = false;
  float m_minWidth = -1, m_minHeight = -1;
  float m_preferredWidth = -1, m_preferredHeight = -1;
  float m_flexibleWidth = -1, m_flexibleHeight = -1;
  int m_layoutPriority = 1;
};

// The sizes an object reports: per property, the highest-priority enabled elements that set it (the
// largest value among equals); 0 when none does. Preferred sizes are at least the minimum sizes.
class LayoutUtility {
 public:
  static float GetMinWidth(const RectTransform* rect);
  static float GetPreferredWidth(const RectTransform* rect);
  static float GetFlexibleWidth(const RectTransform* rect);
  static float GetMinHeight(const RectTransform* rect);
  static float GetPreferredHeight(const RectTransform* rect);
  static float GetFlexibleHeight(const RectTransform* rect);
};

class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Lays out the subtree of `root` at once.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  // True while a layout pass runs (the size changes it makes need no further pass).
  static bool IsRebuilding();
};

}  // namespace Platform
