#pragma once
// Controls: the selectable base, buttons, toggles and toggle groups. Main thread only.
//
// A control reacts only while it is interactable: its own flag set, enabled on an active object, and every
// canvas group above it allowing interaction. Clicks come from the pointer event system (left button) or
// from code (Button::Press, Toggle::SetIsOn).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/uikit/PointerEventData.h"

namespace Platform {

class Graphic;
class ToggleGroup;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool GetInteractable() const { return m_interactable; }
  void SetInteractable(bool v) { m_interactable = v; }
  bool IsInteractable() const;
  // The graphic that shows the control's state (optional).
  Handle<Graphic> targetGraphic;

  bool IsPressed() const { return m_pressed; }
  bool IsPointerInside() const { return m_pointerInside; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  bool m_interactable = true;
  bool m_pressed = false;
  bool m_pointerInside = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  // Raised on every click while interactable.
  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // A click from code: raises onClick when interactable.
  void Press();
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  // Raised with the new state, only when the state really changes.
  Event<bool> onValueChanged;

  bool GetIsOn() const { return m_isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* GetGroup() const { return m_group.Get(); }
  // Joins (or with null leaves) a group; joining while on turns the group's other toggles off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  bool m_isOn = false;
  Handle<ToggleGroup> m_group;
};

// Keeps at most one of its toggles on; with allowSwitchOff false, one stays on once any was on (a click
// on the toggle that is on does not turn it off).
class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Turns every other toggle of the group off (each raises its change event).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> Toggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // Without allowSwitchOff and with no toggle on, turns the first enabled toggle on.
  void EnsureValidState();

 protected:
  void Start() override { EnsureValidState(); }

 private:
  std::vector<Handle<Toggle>> m_toggles;
};

}  // namespace Platform
