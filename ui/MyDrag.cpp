/*
 * Turns pointer events on one image into changes of its anchored position and repeats the drag
 * events to an outer scroll rect. Start resolves the rectangles and limits once and sets m_ready
 * last; the handlers that act return at once without it. A press stores the grab offset that later
 * drags add to the pointer. Image and scroll rect are fetched from their handles for each event,
 * so one that is gone is skipped.
 */
#include "ui/MyDrag.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/Joystick.h"

using Platform::PointerEventData;
using Platform::RectTransform;
using Platform::Vector2;

void MyDrag::Start() {
  Platform::GameObject* root = Platform::GameObject::Find("RootCanvas");
  auto* rootRect = root ? dynamic_cast<RectTransform*>(root->GetTransform()) : nullptr;
  imgRect = dynamic_cast<RectTransform*>(GetTransform());
  RectTransform* area = canvas.Get();
  if (!rootRect || !area || !imgRect.Get()) {
    Platform::Log::Error("[MyDrag] " + Describe() +
                         ": needs an active object named \"RootCanvas\" with a UI rectangle and its canvas set");
    return;
  }
  // A canvas 1000 wide and an image 200 wide give 400 - 15 = 385. Later size changes do not alter
  // the limits.
  limitX = (area->GetSizeDelta().x - imgRect->GetSizeDelta().x) * 0.5f - 15;
  limitY = (rootRect->GetSizeDelta().y - imgRect->GetSizeDelta().y) * 0.5f;
  Platform::GameObject* up = GetGameObject();
  for (int i = 0; i < 3 && up; ++i) up = up->ParentObject();
  sroll = up ? up->GetComponent<Platform::ScrollRect>() : nullptr;
  m_ready = true;
}

void MyDrag::SetReduceScale(float scale) { imgReduceScale = {scale, scale, 1}; }

void MyDrag::OnPointerDown(PointerEventData& eventData) {
  if (!m_ready) return;
  if (RectTransform* img = imgRect.Get()) {
    if (isScale) img->SetLocalScale(imgReduceScale);
    Vector2 local;
    // When the pointer does not convert, offset keeps its previous value.
    if (Platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas.Get(), eventData.position, local))
      offset = img->GetAnchoredPosition() - local;
  }
  onDown.Raise();
}

void MyDrag::OnDrag(PointerEventData& eventData) {
  if (!m_ready) return;
  Vector2 local;
  RectTransform* img = imgRect.Get();
  if (needDrag && img &&
      Platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvas.Get(), eventData.position, local)) {
    Vector2 p = offset + local;
    if (isLimit) {
      p.x = LimitToRange(p.x, limitX);
      // With limitY 500, y stays within -310 and 350. Below a limitY of 170 the two bounds cross,
      // and the lower one wins because max is applied last.
      p.y = std::max(std::min(p.y, limitY - 150), 190 - limitY);
    }
    img->SetAnchoredPosition(p);
  }
  onDrag.Raise();
  if (Platform::ScrollRect* s = sroll.Get()) s->OnDrag(eventData);
}

void MyDrag::OnPointerUp(PointerEventData&) {
  if (!m_ready) return;
  offset = {0, 0};
  if (RectTransform* img = imgRect.Get(); img && isScale) img->SetLocalScale(imgNormalScale);
  onUp.Raise();
}

void MyDrag::OnBeginDrag(PointerEventData& eventData) {
  if (!m_ready) return;
  if (Platform::ScrollRect* s = sroll.Get()) s->OnBeginDrag(eventData);
}

void MyDrag::OnEndDrag(PointerEventData& eventData) {
  if (!m_ready) return;
  offset = {0, 0};
  if (Platform::ScrollRect* s = sroll.Get()) s->OnEndDrag(eventData);
}

void MyDrag::OnPointerEnter(PointerEventData&) {}
void MyDrag::OnPointerExit(PointerEventData&) {}
