/*
 * Types a text out by changing vertex alpha, not the text: the full text is laid out at once,
 * Typing hides it, then walks the characters and starts a FadeIn for each visible one.
 * m_typingIndex links the routine, ImmediatelyShow and getHasCompleteShow. Both entry points go
 * through StopTyping first, so no older routine writes alpha afterwards.
 */
#include "ui/AdvancedText.h"

#include <algorithm>

#include "platform/engine/Time.h"

using namespace Platform;

AdvancedText::AdvancedText() { SetTextPreprocessor(std::make_shared<AdvanceTextPreprocessor>()); }

std::shared_ptr<AdvanceTextPreprocessor> AdvancedText::selfPreprocessor() const {
  return std::dynamic_pointer_cast<AdvanceTextPreprocessor>(GetTextPreprocessor());
}

void AdvancedText::StopTyping() {
  StopCoroutine(startCoro);
  for (const RoutineHandle& fade : m_fades) StopCoroutine(fade);
  m_fades.clear();
}

void AdvancedText::ShowTextByTyping(const std::string& content) {
  StopTyping();
  m_typingIndex = 0;
  // The text has to be set first, because Typing starts on it within the StartCoroutine call.
  SetText(content);
  startCoro = StartCoroutine(Typing());
}

void AdvancedText::ImmediatelyShow() {
  StopTyping();
  ForceMeshUpdate();
  const int count = GetTextInfo().characterCount;
  for (int i = 0; i < count; ++i) SetCharacterAlpha(i, 255, false);
  UpdateVertexData();
  m_typingIndex = count;
}

bool AdvancedText::getHasCompleteShow() const { return m_typingIndex >= GetTextInfo().characterCount; }

Routine AdvancedText::Typing() {
  ForceMeshUpdate();
  for (int i = 0; i < GetTextInfo().characterCount; ++i) SetCharacterAlpha(i, 0, false);
  UpdateVertexData();
  // The next position is read from m_typingIndex after the pause, so a value written meanwhile
  // moves the typing: -3 continues at -2.
  for (int i = 0;; i = m_typingIndex + 1) {
    // Stored before the end check, so that it finishes at characterCount and getHasCompleteShow
    // turns true.
    m_typingIndex = i;
    const RichTextInfo& info = GetTextInfo();
    if (i >= info.characterCount) co_return;
    if (i >= 0 && info.characterInfo[i].isVisible) {
      // Drops ended fades, so the list does not grow with the text.
      std::erase_if(m_fades, [](const RoutineHandle& h) { return !h.IsRunning(); });
      m_fades.push_back(StartCoroutine(FadeIn(i, kFadeSeconds)));
    }
    float wait = m_defaultInterval;
    if (auto preprocessor = selfPreprocessor()) {
      if (auto it = preprocessor->IntervalDic.find(i); it != preprocessor->IntervalDic.end()) wait = it->second;
    }
    co_await WaitForSecondsRealtime(wait > 0 ? wait : 0);
  }
}

Routine AdvancedText::FadeIn(int index, float duration) {
  // Written as a negation so that NaN takes this branch too.
  if (!(duration > 0)) {
    SetCharacterAlpha(index, 255);
    co_return;
  }
  float timer = 0;
  while (timer < duration) {
    // Capping at duration makes the last alpha exactly 255.
    timer = std::min(timer + Time::UnscaledDeltaTime(), duration);
    int alpha = static_cast<int>(timer / duration * 255.0f);
    SetCharacterAlpha(index, static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
    co_await WaitForNextFrame{};
  }
}

void AdvancedText::SetCharacterAlpha(int index, uint8_t alpha, bool push) {
  RichTextInfo& info = GetTextInfo();
  if (index < 0 || index >= info.characterCount) return;
  const RichCharacterInfo& c = info.characterInfo[index];
  if (c.vertexIndex < 0) return;
  if (c.materialReferenceIndex < 0 || c.materialReferenceIndex >= static_cast<int>(info.meshInfo.size())) return;
  std::vector<Color32>& colors = info.meshInfo[c.materialReferenceIndex].colors32;
  if (static_cast<size_t>(c.vertexIndex) + 4 > colors.size()) return;
  for (int k = 0; k < 4; ++k) colors[c.vertexIndex + k].a = alpha;
  if (push) UpdateVertexData();
}
