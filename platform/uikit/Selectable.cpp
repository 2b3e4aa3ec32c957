/*
 * Turns pointer events into presses, clicks and on/off changes, and keeps the toggles of a group
 * exclusive. Each toggle change goes through Toggle::Set, which applies the group's rule before
 * raising its own event. The group in turn writes the other toggles' state directly, so the two do
 * not call each other in circles.
 */
#include "platform/uikit/Selectable.h"

#include <algorithm>

#include "platform/uikit/Canvas.h"

namespace Platform {

bool Selectable::IsInteractable() const {
  return m_interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) m_pressed = true;
}
// Interactability is not asked here, so a control switched off while held still loses its pressed
// state.
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button == PointerButton::Left) m_pressed = false;
}
void Selectable::OnPointerEnter(PointerEventData&) { m_pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { m_pointerInside = false; }
void Selectable::OnDisable() {
  m_pressed = false;
  m_pointerInside = false;
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

void Button::Press() {
  if (IsInteractable()) onClick.Raise();
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  SetIsOn(!m_isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// The group can overrule a switch-off. With A the only toggle on and allowSwitchOff false,
// Set(false) finds none on, puts A back on and raises nothing for A, as its state ends where it
// began. When A takes over from B, B's event comes before A's.
void Toggle::Set(bool on, bool notify) {
  bool before = m_isOn;
  m_isOn = on;
  ToggleGroup* group = m_group.Get();
  if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    if (m_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff)) {
      m_isOn = true;
      group->NotifyToggleOn(this, notify);
    }
  }
  if (notify && before != m_isOn) onValueChanged.Raise(m_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = m_group.Get(); old && old != group) old->UnregisterToggle(this);
  m_group = group;
  if (group && IsActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (m_isOn) group->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* group = m_group.Get()) {
    group->RegisterToggle(this);
    if (m_isOn && group->IsActiveAndEnabled()) group->NotifyToggleOn(this);
  }
}

// m_group is kept, so OnEnable can join the same group again.
void Toggle::OnDisable() {
  if (ToggleGroup* group = m_group.Get()) group->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* group = m_group.Get()) group->UnregisterToggle(this);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (!toggle) return;
  for (auto& t : m_toggles) {
    if (t.Get() == toggle) return;
  }
  m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  // Handles of dead toggles are dropped in the same pass.
  std::erase_if(m_toggles, [toggle](const Handle<Toggle>& t) { return !t.IsAlive() || t.Get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (auto& t : m_toggles) {
    if (Toggle* p = t.Get()) out.push_back(p);
  }
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Toggles() returns a copy of the list, so a listener may make toggles join or leave during the
  // loop.
  for (Toggle* t : Toggles()) {
    if (t == toggle) continue;
    if (sendCallback) {
      bool before = t->m_isOn;
      // Cleared before the event, so listeners already see the new state.
      t->m_isOn = false;
      if (before) t->onValueChanged.Raise(false);
    } else {
      t->m_isOn = false;
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Toggles()) {
    if (t->GetIsOn()) return true;
  }
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles()) {
    if (t->GetIsOn()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool oldAllow = allowSwitchOff;
  // Without this, Set would turn the last toggle back on.
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  allowSwitchOff = oldAllow;
}

void ToggleGroup::EnsureValidState() {
  if (allowSwitchOff || AnyTogglesOn()) return;
  for (Toggle* t : Toggles()) {
    if (t->IsActiveAndEnabled()) {
      t->SetIsOn(true);
      return;
    }
  }
}

}  // namespace Platform
