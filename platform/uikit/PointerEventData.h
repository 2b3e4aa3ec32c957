#pragma once
// Pointer event records and the handler interfaces of the pointer event system. Main thread only.
#include <exception>
#include <vector>

#include "platform/engine/Exception.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Platform {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
  Handle<GameObject> gameObject;
  Vector2 screenPosition;
  Vector3 worldPosition;  // the screen point on the graphic's plane
  int sortingOrder = 0;   // of the root canvas
  int index = 0;          // rank in the raycast, 0 on top
  bool IsValid() const { return gameObject.IsAlive(); }
};

// One pointer's record, kept from press to release and handed to every handler. This layer has only
// overlay canvases, so the event cameras are always none.
struct PointerEventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vector2 position;       // screen pixels, now
  Vector2 delta;          // since the previous event of this pointer
  Vector2 pressPosition;  // where it went down
  Vector2 scrollDelta;    // wheel movement of a scroll event (y up is positive)
  int clickCount = 0;
  double clickTime = 0;  // real time of the last click
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  bool dragging = false;
  bool pressed = false;
  Handle<GameObject> pointerEnter;     // the object hit, as far as enter/exit went
  Handle<GameObject> pointerPress;     // the object that took the press
  Handle<GameObject> rawPointerPress;  // the object hit at the press
  Handle<GameObject> pointerDrag;      // the object that takes drag events
  Handle<GameObject> lastPress;        // the press object of the previous press (click counting)
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Handle<GameObject>> hovered;  // every object the pointer is in, innermost first
  const void* enterEventCamera = nullptr;
  const void* pressEventCamera = nullptr;

  bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
  bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Sending events to handlers.
class ExecuteEvents {
 public:
  // Whether `go` has an enabled handler of type H.
  template <class H>
  static bool CanHandle(const GameObject* go) {
    if (!go || !go->ActiveInHierarchy()) return false;
    for (H* h : go->GetComponents<H>()) {
      if (Enabled(h)) return true;
    }
    return false;
  }
  // The nearest object from `go` up that can handle H; null when none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (; go; go = go->ParentObject()) {
      if (CanHandle<H>(go)) return go;
    }
    return nullptr;
  }
  // Calls `call` on every enabled H of `go`; returns whether there was one. An exception from a handler
  // is logged at exception level and the other handlers still run.
  template <class H, class F>
  static bool Execute(GameObject* go, F&& call) {
    if (!CanHandle<H>(go)) return false;
    for (H* h : go->GetComponents<H>()) {
      if (!Enabled(h)) continue;
      try {
        call(*h);
      } catch (...) {
        auto* c = dynamic_cast<Component*>(h);
        LogCaughtException(std::current_exception(), c ? c->Describe() : "pointer event handler");
      }
    }
    return true;
  }
  // Execute on the nearest object that can handle H; returns that object or null.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, call);
    return target;
  }

 private:
  template <class H>
  static bool Enabled(H* h) {
    auto* b = dynamic_cast<Behaviour*>(h);
    return b ? b->IsActiveAndEnabled() : true;
  }
};

}  // namespace Platform
