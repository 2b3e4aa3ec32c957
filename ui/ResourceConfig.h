#pragma once
// Marks a UI object with a resource (by default the button sound) and a resource-event type: reports the
// object to the scripts through the shared ResourceConfigManager when it is created (ButtonClick,
// ToggleChange, Open) or every time it is shown (Show), and raises onTigger with the resource on a click of
// its interactable button or toggle (or on TriggerEvent). Main thread only.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/uikit/PointerEventData.h"
#include "ui/ResourceConfigManager.h"

// The event type and the resource of a ResourceConfig (a value, copied on assignment).
struct Config {
  ResourceEventType eventType = ResourceEventType::ButtonClick;
  std::string resource = "Assets/Audio/UI/Button.mp3";
};

// Callback shape of the click trigger: the resource.
using TiggerEventCallback = std::function<void(const std::string& path)>;

class ResourceConfig : public Platform::Behaviour, public Platform::IPointerClickHandler {
 public:
  Config config;
  Platform::Event<const std::string&> onTigger;

  // The object's button when it has one, else its toggle, judged by its own interactable setting
  // (enclosing groups are not consulted); nothing without either.
  void OnPointerClick(Platform::PointerEventData& eventData) override;
  // Raises onTigger with the resource, without the checks of a click.
  void TriggerEvent();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Report();
};
