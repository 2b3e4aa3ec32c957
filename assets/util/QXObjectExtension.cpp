/*
 * Toggles visibility through a canvas group so that an active object stays active.
 */
#include "assets/util/QXObjectExtension.h"

#include "platform/uikit/Canvas.h"

void QXObjectExtension::SetUIActiveFast(Platform::GameObject* go, bool value) {
  if (!go) throw std::invalid_argument("QXObjectExtension.SetUIActiveFast: the object is null");
  // An inactive object takes this path and gains no canvas group.
  if (!go->ActiveSelf()) {
    go->SetActive(value);
    return;
  }
  auto* group = GetOrAddComponent<Platform::CanvasGroup>(go);
  group->alpha = value ? 1.0f : 0.0f;
  group->blocksRaycasts = value;
}
