/*
 * Turns pointer drags into horizontal knob movement and events. The begin-drag handlers store the
 * position that later drag and end handlers work from, so they have to run first. A drag updates
 * tempPos before it raises onDrag, so listeners can read the new offset.
 */
#include "ui/Joystick.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

using Platform::PointerEventData;
using Platform::Vector2;
using Platform::Vector3;

float LimitToRange(float x, float range) { return std::max(std::min(x, range), -range); }

void Joystick::OnBeginDrag(PointerEventData&) {
  Vector3 p = GetTransform()->GetPosition();
  startPos = {p.x, p.y};
}

void Joystick::OnDrag(PointerEventData& eventData) {
  tempPos = eventData.position - startPos;
  // Only x is limited; tempPos.y keeps the pointer's full offset although the object's y does not
  // follow it. With startPos.x 200, moveRange 50 and the pointer at 280, the offset 80 becomes 50
  // and the object goes to x 250.
  tempPos.x = LimitToRange(tempPos.x, static_cast<float>(moveRange));
  Vector3 p = GetTransform()->GetPosition();
  GetTransform()->SetPosition({startPos.x + tempPos.x, p.y, 0});
  onDrag.Raise();
}

void Joystick::OnEndDrag(PointerEventData&) {
  tempPos = {0, 0};
  GetTransform()->SetPosition({startPos.x, startPos.y, 0});
  onEndDrag.Raise();
}

// The cast gives null when the transform is not a RectTransform.
void JoystickBgHelper::Awake() { rect = dynamic_cast<Platform::RectTransform*>(GetTransform()); }

void JoystickBgHelper::OnPointerDown(PointerEventData& eventData) {
  Vector3 world;
  if (Platform::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect.Get(), eventData.position, world)) {
    if (Platform::Transform* t = target.Get()) t->SetPosition(world);
  }
  onDown.Raise();
}

void JoystickBgHelper::OnPointerUp(PointerEventData&) {
  if (Platform::Transform* t = target.Get()) t->GetGameObject()->SetActive(false);
  onUp.Raise();
}

void JoystickBgHelper::OnBeginDrag(PointerEventData&) {
  if (Platform::Transform* t = dragTarget.Get()) startPos = t->GetPosition();
}

void JoystickBgHelper::OnDrag(PointerEventData& eventData) {
  Vector3 world;
  // When the conversion fails, tempPos keeps its value from the last movement that converted.
  if (Platform::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect.Get(), eventData.position, world)) {
    tempPos = world - startPos;
    tempPos.x = LimitToRange(tempPos.x, static_cast<float>(moveRange));
    if (Platform::Transform* t = dragTarget.Get()) {
      Vector3 p = t->GetPosition();
      t->SetPosition({startPos.x + tempPos.x, p.y, 0});
    }
  }
  onDrag.Raise();
}

void JoystickBgHelper::OnEndDrag(PointerEventData&) {
  tempPos = {0, 0, 0};
  // Restores the whole starting position, including z, which the drag had set to 0.
  if (Platform::Transform* t = dragTarget.Get()) t->SetPosition(startPos);
  onEndDrag.Raise();
}
