#pragma once
// A draggable image: it grows while pressed, can be dragged inside its canvas (kept clear of the edges),
// and passes its drags on to the scroll rect it sits in. Main thread only.
//
// First frame: finds the active object "RootCanvas" and its rect; limitX = (canvas width - image width)
// x 0.5 - 15, limitY = (root height - image height) x 0.5 (stored widths and heights: the size deltas);
// the scroll rect is the one on the object three levels up (parent of parent of parent), if any. Without
// "RootCanvas" (or its rect) or `canvas` the set-up logs an error and every handler does nothing.
//
// Press: scale to imgReduceScale (isScale); grab offset = anchored position - pointer in the canvas's
// space; onDown. Drag: with needDrag and a pointer that converts, the anchored position becomes offset +
// pointer, limited when isLimit (x to +-limitX; y from above to limitY - 150, then from below to
// 190 - limitY); then onDrag and the scroll rect's drag, moved or not. Release: offset 0, scale back
// (isScale), onUp. Begin and end of a drag go to the scroll rect (the end also zeroes the offset).
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/ScrollRect.h"
#include "ui/PointerCallbacks.h"

class MyDrag : public Platform::Behaviour,
               public Platform::IPointerDownHandler,
               public Platform::IPointerUpHandler,
               public Platform::IBeginDragHandler,
               public Platform::IDragHandler,
               public Platform::IEndDragHandler,
               public Platform::IPointerEnterHandler,
               public Platform::IPointerExitHandler {
 public:
  Platform::Handle<Platform::RectTransform> canvas;
  bool needDrag = false;
  bool isLimit = true;
  bool isScale = true;
  Platform::Event<> onUp;
  Platform::Event<> onDown;
  Platform::Event<> onDrag;
  Platform::Handle<Platform::RectTransform> imgRect;
  Platform::Handle<Platform::ScrollRect> sroll;
  Platform::Vector2 offset;
  Platform::Vector3 imgReduceScale{1.1f, 1.1f, 1};
  Platform::Vector3 imgNormalScale{1, 1, 1};
  float limitX = 0;
  float limitY = 0;

  void OnPointerDown(Platform::PointerEventData& eventData) override;
  void OnPointerUp(Platform::PointerEventData& eventData) override;
  void OnBeginDrag(Platform::PointerEventData& eventData) override;
  void OnDrag(Platform::PointerEventData& eventData) override;
  void OnEndDrag(Platform::PointerEventData& eventData) override;
  void OnPointerEnter(Platform::PointerEventData& eventData) override;
  void OnPointerExit(Platform::PointerEventData& eventData) override;
  void SetReduceScale(float scale);

 protected:
  void Start() override;

 private:
  bool m_ready = false;
};
