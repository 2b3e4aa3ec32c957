/*
 * Keeps a field's string, its text component and its focus flag in step, with clicks, code and
 * disabling sharing the same select and deactivate paths.
 */
#include "platform/uikit/InputField.h"

#include "platform/uikit/Text.h"

namespace Platform {

void InputField::SetText(std::string text) {
  if (text == m_text) return;
  m_text = std::move(text);
  Show();
  onValueChanged.Raise(m_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
  m_text = std::move(text);
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent.Get()) t->SetText(m_text);
}

void InputField::Select() {
  if (IsInteractable()) m_focused = true;
}

void InputField::DeactivateInputField() {
  // A second call raises nothing, so disabling a field whose editing has already ended is silent.
  if (!m_focused) return;
  onEndEdit.Raise(m_text);
  m_focused = false;
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button == PointerButton::Left) Select();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace Platform
