#pragma once
// A panel that follows the pointer and reports a click when the pointer hardly moved (UIDragMove), and a
// button that grows while pressed (BtnHelper). Main thread only.
//
// UIDragMove: the press records the pointer; every drag movement moves the object's world x and y by the
// pointer's movement since the last one; a release within sqrt(10) pixels of the press (squared distance
// at most 10) calls ClickCallback. The press position is (+inf, +inf) outside a press, so a release
// without one is no click. The event system sends it no end-drag (it is no end-drag handler);
// OnEndDrag is there for the scripts and does nothing.
//
// BtnHelper: on its first frame it takes its own rect; a press scales it to imgReduceScale, a release to
// imgNormalScale.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/RectTransform.h"

class UIDragMove : public Platform::Behaviour,
                   public Platform::IPointerDownHandler,
                   public Platform::IPointerUpHandler,
                   public Platform::IDragHandler {
 public:
  Platform::Vector2 m_LastMousePosition;
  Platform::Vector2 m_PointerDownMousePosition;
  std::function<void()> ClickCallback;

  UIDragMove();
  void OnPointerDown(Platform::PointerEventData& eventData) override;
  void OnPointerUp(Platform::PointerEventData& eventData) override;
  void OnDrag(Platform::PointerEventData& eventData) override;
  void OnEndDrag(Platform::PointerEventData& eventData);
};

class BtnHelper : public Platform::Behaviour, public Platform::IPointerDownHandler, public Platform::IPointerUpHandler {
 public:
  Platform::Handle<Platform::RectTransform> imgRect;
  Platform::Vector3 imgReduceScale{1.1f, 1.1f, 1};
  Platform::Vector3 imgNormalScale{1, 1, 1};

  void OnPointerDown(Platform::PointerEventData& eventData) override;
  void OnPointerUp(Platform::PointerEventData& eventData) override;

 protected:
  void Start() override;
};
