/*
 * Moves an object along with the pointer, tells clicks from drags, and rescales a button while it
 * is held. In UIDragMove the press stores the positions that drag and release compare with;
 * BtnHelper's handlers do nothing until Start has found a rect.
 */
#include "ui/UIDragMove.h"

#include <limits>

#include "platform/engine/GameObject.h"

using Platform::PointerEventData;
using Platform::Vector2;
using Platform::Vector3;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

UIDragMove::UIDragMove() : m_PointerDownMousePosition(kInf, kInf) {}

void UIDragMove::OnPointerDown(PointerEventData& eventData) {
  m_LastMousePosition = eventData.position;
  m_PointerDownMousePosition = eventData.position;
}

void UIDragMove::OnDrag(PointerEventData& eventData) {
  Vector2 d = eventData.position - m_LastMousePosition;
  Vector3 p = GetTransform()->GetPosition();
  GetTransform()->SetPosition({p.x + d.x, p.y + d.y, p.z});
  m_LastMousePosition = eventData.position;
}

void UIDragMove::OnPointerUp(PointerEventData& eventData) {
  // A movement of (3, 1) gives 10 and is still a click; (3, 2) gives 13 and is not.
  bool click = (eventData.position - m_PointerDownMousePosition).SqrMagnitude() <= 10;
  // Reset before the callback runs, so the press is already over when ClickCallback is called.
  m_PointerDownMousePosition = {kInf, kInf};
  if (click && ClickCallback) ClickCallback();
}

void UIDragMove::OnEndDrag(PointerEventData&) {}

void BtnHelper::Start() { imgRect = dynamic_cast<Platform::RectTransform*>(GetTransform()); }

void BtnHelper::OnPointerDown(PointerEventData&) {
  if (Platform::RectTransform* r = imgRect.Get()) r->SetLocalScale(imgReduceScale);
}

void BtnHelper::OnPointerUp(PointerEventData&) {
  if (Platform::RectTransform* r = imgRect.Get()) r->SetLocalScale(imgNormalScale);
}
