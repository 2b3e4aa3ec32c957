#pragma once
// Joysticks: a knob that slides horizontally while dragged and snaps back on release (Joystick), and a
// touch area whose background jumps to the touch point and whose knob slides (JoystickBgHelper). Main
// thread only.
//
// "x limited to +-r" means x = min(x, r), then max(x, -r): the lower bound is applied last, so a
// negative r gives -r.
//
// Joystick: begin-drag takes the object's world (x, y) as startPos; every drag movement sets tempPos to
// the pointer's screen position minus startPos (x limited to +-moveRange), puts the object at
// (startPos.x + tempPos.x, its y, 0) and raises onDrag; the end puts it back at (startPos, 0), zeroes
// tempPos and raises onEndDrag.
//
// JoystickBgHelper: pointer down converts the pointer onto the plane of its own rect and, when that
// works and `target` is set, moves target there (shown or not); up hides target; both raise their event.
// A drag moves `dragTarget` like the Joystick's knob from where it was when the drag began; a pointer
// that does not convert moves nothing, and onDrag is raised either way.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/RectTransform.h"
#include "ui/PointerCallbacks.h"

class Joystick : public Platform::Behaviour,
                 public Platform::IBeginDragHandler,
                 public Platform::IDragHandler,
                 public Platform::IEndDragHandler {
 public:
  Platform::Vector2 startPos;
  int moveRange = 0;
  Platform::Vector2 tempPos;
  Platform::Event<> onDrag;
  Platform::Event<> onEndDrag;

  void OnBeginDrag(Platform::PointerEventData& eventData) override;
  void OnDrag(Platform::PointerEventData& eventData) override;
  void OnEndDrag(Platform::PointerEventData& eventData) override;
};

class JoystickBgHelper : public Platform::Behaviour,
                         public Platform::IPointerDownHandler,
                         public Platform::IPointerUpHandler,
                         public Platform::IBeginDragHandler,
                         public Platform::IDragHandler,
                         public Platform::IEndDragHandler {
 public:
  Platform::Handle<Platform::Transform> target;
  Platform::Handle<Platform::Transform> dragTarget;
  int moveRange = 0;
  Platform::Vector3 tempPos;
  Platform::Event<> onDrag;
  Platform::Event<> onEndDrag;
  Platform::Event<> onDown;
  Platform::Event<> onUp;
  Platform::Handle<Platform::RectTransform> rect;
  Platform::Vector3 startPos;

  void OnPointerDown(Platform::PointerEventData& eventData) override;
  void OnPointerUp(Platform::PointerEventData& eventData) override;
  void OnBeginDrag(Platform::PointerEventData& eventData) override;
  void OnDrag(Platform::PointerEventData& eventData) override;
  void OnEndDrag(Platform::PointerEventData& eventData) override;

 protected:
  void Awake() override;
};

// x limited to +-range, the lower bound last.
float LimitToRange(float x, float range);
