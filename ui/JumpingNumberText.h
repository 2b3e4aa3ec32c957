#pragma once
// A rolling number (odometer): one pair of plain UI texts per digit position, counting from one number to
// another in steps, each changed digit rolled in vertically on its spare text. Main thread only.
//
// The step arithmetic runs in 64 bits and saturates, and every roll lands on its target: a step never
// passes it, a step size of 0 counts as one unit toward it, and a roll whose step count is not a positive
// finite number (duration x 1 / rolling duration: a 0 or NaN in either, or a single negative) takes one
// step. A negative or NaN step wait counts as 0 (the next step comes in the next frame). A digit position
// without a shown text is skipped; one without a spare (a shorter spare list, or a null entry) shows its
// digit without rolling.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/uikit/Layout.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/Tween.h"

namespace QDRUI {

class JumpingNumberText : public Platform::Behaviour {
 public:
  // Shown digit per position: index 0 is the ones digit, 1 the tens, and so on.
  std::vector<Platform::Handle<Platform::Text>> _numbers;
  // The spare digit of each position.
  std::vector<Platform::Handle<Platform::Text>> _unactiveNumbers;
  Platform::Handle<Platform::LayoutElement> _parentLayout;
  bool _IsAutoSizeParentLayout = false;
  float _duration = 1.5f;
  float _rollingDuration = 0.05f;
  int _speed = 0;
  float _delay = 0.008f;
  Platform::Vector2 _numberSize;
  int _curNumber = 0;
  int _fromNumber = 0;
  int _toNumber = 0;
  std::vector<Platform::Tween> _tweener;
  bool _isJumping = false;
  std::function<void()> OnComplete;
  float _different = 0;

  float duration() const { return _duration; }
  void duration(float v) { _duration = v; }
  int number() const { return _toNumber; }
  void number(int v);
  float different() const { return _different; }

  void Change(int from, int to);
  void SetNumber(int v, bool isTween);
  void StopJumpNumber();
  void TestChange();
  void TweenDigit(Platform::Text* text, float endValue, float delay);

 protected:
  void Awake() override;

 private:
  Platform::Routine DoJumpNumber();
  int ComputeSpeed(int64_t difference) const;
};

}  // namespace QDRUI
