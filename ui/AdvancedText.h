#pragma once
// A rich UI text that types itself out character by character, pausing after each character for its
// delay tag's time ("<1.5>", stripped by its AdvanceTextPreprocessor) or for m_defaultInterval, each
// visible character fading in over 0.5 s of real time. Main thread only.
//
// Starting a new typing run or showing everything at once stops the running typing routine and the
// fades it started, so two runs never type at once and no fade lowers an alpha after ImmediatelyShow.
// Alpha is written only to characters that have a quad (whitespace has none). A pause that is negative
// or NaN counts as 0 (the next character follows in the next frame).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/uikit/RichText.h"
#include "ui/AdvanceTextPreprocessor.h"

class AdvancedText : public Platform::RichText {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  // Pause after a character without a delay tag, in seconds.
  float m_defaultInterval = 0.04f;
  // Parsed-character position typed last; the character count once everything is shown.
  int m_typingIndex = 0;
  // The typing routine started last.
  Platform::RoutineHandle startCoro;

  AdvancedText();

  std::shared_ptr<AdvanceTextPreprocessor> selfPreprocessor() const;

  void ShowTextByTyping(const std::string& content);
  void ImmediatelyShow();
  bool getHasCompleteShow() const;

 private:
  Platform::Routine Typing();
  Platform::Routine FadeIn(int index, float duration);
  // Writes the alpha of the character's four vertices; pushes the colours to the rendered mesh when asked.
  void SetCharacterAlpha(int index, uint8_t alpha, bool push = true);
  void StopTyping();

  std::vector<Platform::RoutineHandle> m_fades;
};
