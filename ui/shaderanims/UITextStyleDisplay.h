#pragma once
// Typing progress driven by an animation: after all frame updates, while IsTyping, the text components on
// its object show the first floor(TypeProgress × n) UTF-16 units of Worlds (n its length in UTF-16
// units, the count limited to 0..n). The animation event "OnFinshTyping" ends the typing and shows the
// whole text. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/Text.h"

namespace UIShaderFuncExtend {

class UITextStyleDisplay : public Platform::Behaviour {
 public:
  float TypeProgress = 0;
  std::string Worlds;
  bool IsTyping = false;
  Platform::Handle<Platform::Text> m_Text;
  Platform::Handle<Platform::RichText> m_RichTextUI;
  int m_CurLen = 0;

  // The creation step: finds the text components.
  void Awake() override;
  // The finishing step (the target of an animation event): progress 0, typing off, whole text shown.
  void OnFinshTyping();

 protected:
  void LateUpdate() override;

 private:
  void Show(const std::string& text);
  // The shown prefix is rebuilt only when the text or the count changes.
  std::string m_lastWorlds;
  int m_lastLen = -1;
  size_t m_units = 0;
  std::string m_shown;
};

}  // namespace UIShaderFuncExtend
