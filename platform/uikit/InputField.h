#pragma once
// A one-line text input field. Main thread only.
//
// The field holds its text and shows it in its text component. It is focused (editing) after a click
// while interactable, or after Select/ActivateInputField from code; DeactivateInputField ends the
// editing: onEndEdit is raised with the text while the field still counts as focused (so a handler may
// select it again without effect), then the focus goes. A disabled or deactivated field ends its
// editing too. Headless there is no on-screen keyboard: the desktop shell and tests type by setting
// the text.
#include <string>

#include "platform/engine/Event.h"
#include "platform/uikit/PointerEventData.h"
#include "platform/uikit/Selectable.h"

namespace Platform {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  // Raised with the new text, only when it really changes.
  Event<std::string> onValueChanged;
  // Raised with the text when editing ends.
  Event<std::string> onEndEdit;
  // Shows the text (optional).
  Handle<Text> textComponent;

  const std::string& GetText() const { return m_text; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  bool IsFocused() const { return m_focused; }
  // Gives the field the focus when it is interactable.
  void Select();
  void ActivateInputField() { Select(); }
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  void Show();
  std::string m_text;
  bool m_focused = false;
};

}  // namespace Platform
