/*
 * Turns an animated progress value into a text prefix and pushes it to whichever text components
 * exist. LateUpdate rebuilds the prefix only on change but calls Show on each typing frame, so
 * text set from elsewhere is overwritten while typing lasts.
 */
#include "ui/shaderanims/UITextStyleDisplay.h"

#include <cmath>

#include "platform/engine/TextCodec.h"

namespace UIShaderFuncExtend {

void UITextStyleDisplay::Awake() {
  m_Text = GetComponent<Platform::Text>();
  m_RichTextUI = GetComponent<Platform::RichText>();
  RegisterAnimationEvent("OnFinshTyping", [this](const Platform::AnimationEvent&) { OnFinshTyping(); });
}

void UITextStyleDisplay::Show(const std::string& text) {
  if (Platform::Text* t = m_Text.Get(); t && t->GetText() != text) t->SetText(text);
  if (Platform::RichText* r = m_RichTextUI.Get(); r && r->GetText() != text) r->SetText(text);
}

void UITextStyleDisplay::LateUpdate() {
  // Retried while unset, even when not typing, so components added after Awake are picked up.
  if (!m_Text) m_Text = GetComponent<Platform::Text>();
  if (!m_RichTextUI) m_RichTextUI = GetComponent<Platform::RichText>();
  if (!IsTyping) return;
  if (Worlds != m_lastWorlds || m_lastLen < 0) {
    m_lastWorlds = Worlds;
    m_units = Platform::Utf16Length(Worlds);
    // -1 differs from every possible count, so the prefix is rebuilt even when the new text yields
    // the same count.
    m_lastLen = -1;
  }
  const double n = static_cast<double>(m_units);
  const double wanted = std::floor(static_cast<double>(TypeProgress) * n);  // NaN progress shows nothing
  m_CurLen = static_cast<int>(wanted >= 0 ? std::min(wanted, n) : 0);
  if (m_CurLen != m_lastLen) {
    m_lastLen = m_CurLen;
    m_shown.clear();
    Platform::AppendUtf16Prefix(m_shown, Worlds, static_cast<size_t>(m_CurLen));
  }
  Show(m_shown);
}

void UITextStyleDisplay::OnFinshTyping() {
  TypeProgress = 0;
  IsTyping = false;
  m_CurLen = 0;
  Show(Worlds);
}

}  // namespace UIShaderFuncExtend
