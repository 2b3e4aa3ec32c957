/*
 * Sorts objects by event type into those reported once from Awake and those reported at every
 * enable, while clicks skip the shared relay and go to the object's own onTigger.
 */
#include "ui/ResourceConfig.h"

#include "platform/uikit/Selectable.h"

void ResourceConfig::Report() {
  ResourceConfigManager& relay = *ResourceConfigManager::instance();
  if (relay.onEventCallback.Empty()) return;
  relay.MyEventCallback(GetGameObject(), config.eventType, config.resource);
}

void ResourceConfig::Awake() {
  switch (config.eventType) {
    case ResourceEventType::ButtonClick:
    case ResourceEventType::ToggleChange:
    case ResourceEventType::Open: Report(); break;
    default: break;
  }
}

void ResourceConfig::OnEnable() {
  if (config.eventType == ResourceEventType::Show) Report();
}

void ResourceConfig::OnPointerClick(Platform::PointerEventData& eventData) {
  (void)eventData;
  // A button that is not interactable ends the click, even beside an interactable toggle.
  Platform::Selectable* control = GetComponent<Platform::Button>();
  if (!control) control = GetComponent<Platform::Toggle>();
  if (!control || !control->GetInteractable()) return;
  onTigger.Raise(config.resource);
}

void ResourceConfig::TriggerEvent() { onTigger.Raise(config.resource); }
