/*
 * Rolls a displayed integer to a target in timed steps. Change records the range, works out the
 * step size and restarts a coroutine, which advances _curNumber and passes each value to SetNumber
 * to write the digits and start their tweens. Shown and spare texts trade places whenever a digit
 * rolls, so neither list stays tied to particular objects.
 */
#include "ui/JumpingNumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/uikit/Tweens.h"

using namespace Platform;

namespace QDRUI {
namespace {
const char kRoutineName[] = "DoJumpNumber";

RectTransform* RectOf(Text* t) { return t ? t->GetRectTransform() : nullptr; }

void SetActive(Text* t, bool active) {
  if (t && t->GetGameObject()->ActiveSelf() != active) t->GetGameObject()->SetActive(active);
}
}  // namespace

void JumpingNumberText::Awake() {
  if (_numbers.empty() || _unactiveNumbers.empty()) {
    Log::Error("[JumpingNumberTextComponent] 还未设置Text组件!");
    return;
  }
  // Position 0 is measured for all positions: its height is the roll distance and its width sizes
  // the parent layout.
  if (RectTransform* rt = RectOf(_numbers[0].Get())) _numberSize = rt->GetRect().size();
}

void JumpingNumberText::number(int v) {
  // Compares with the target rather than the shown number, so setting a running roll's target
  // again does not restart it.
  if (v != _toNumber) Change(_curNumber, v);
}

int JumpingNumberText::ComputeSpeed(int64_t difference) const {
  // With the defaults this is 1.5 x (1 / 0.05), about 30 steps.
  float steps = _duration * (1.0f / _rollingDuration);
  double speed;
  if (!std::isfinite(steps) || !(steps > 0)) {
    speed = static_cast<double>(difference);  // one step
  } else if (std::llabs(difference) <= (int64_t{1} << 24)) {
    // Ceil rounds towards positive infinity, so the two directions differ: +45 over 30 steps gives
    // 2, while -45 gives -1 and takes 45 steps.
    speed = std::ceil(static_cast<float>(difference) / steps);  // exact in float, as the step was designed
  } else {
    speed = std::ceil(static_cast<double>(difference) / steps);
  }
  // Clamped before the cast, because converting an out-of-range double to int is undefined.
  speed = std::clamp(speed, static_cast<double>(std::numeric_limits<int>::min()),
                     static_cast<double>(std::numeric_limits<int>::max()));
  int s = static_cast<int>(speed);
  // A short way down rounds to 0, as ceil(-10 / 30) does, and needs the sign from _different,
  // which Change therefore sets before this call.
  if (s == 0) s = _different > 0 ? 1 : -1;
  return s;
}

void JumpingNumberText::Change(int from, int to) {
  if (_isJumping && from == _fromNumber && to == _toNumber) return;
  // A call that starts at the running target and goes the same way extends the roll. At 24 on the
  // way from 0 to 100, Change(100, 200) stays at 24 and takes its speed from the whole range 0 to
  // 200, which is 7.
  bool continues = _isJumping && from == _toNumber && ((to > from && _different > 0) || (to < from && _different < 0));
  if (continues) {
    from = _fromNumber;
  } else {
    _curNumber = from;
    _fromNumber = from;
  }
  _toNumber = to;
  int64_t difference = static_cast<int64_t>(to) - from;
  _different = static_cast<float>(difference);
  _speed = ComputeSpeed(difference);
  SetNumber(_curNumber, false);
  // Set before the routine starts, because the first step runs within StartCoroutine and may
  // already land and clear the flag.
  _isJumping = true;
  StopCoroutine(kRoutineName);
  StartCoroutine(kRoutineName, DoJumpNumber());
}

Routine JumpingNumberText::DoJumpNumber() {
  for (;;) {
    int64_t cur = _curNumber;
    int64_t target = _toNumber;
    int64_t step = _speed;
    if (step == 0) step = target > cur ? 1 : -1;
    // Stops at the target: 196 + 7 would be 203, so a roll to 200 ends on 200.
    cur = step > 0 ? std::min(cur + step, target) : std::max(cur + step, target);
    _curNumber = static_cast<int>(cur);
    SetNumber(_curNumber, true);
    if (_curNumber == _toNumber) {
      // Cleared before the callback, which may call Change and set it again; returning straight
      // afterwards leaves that new roll untouched.
      _isJumping = false;
      if (OnComplete) OnComplete();
      co_return;
    }
    co_await WaitForSeconds(_rollingDuration > 0 ? _rollingDuration : 0);
  }
}

void JumpingNumberText::StopJumpNumber() { StopCoroutine(kRoutineName); }

void JumpingNumberText::TestChange() { Change(1, Random::Range(1, 100000)); }

void JumpingNumberText::SetNumber(int v, bool isTween) {
  const std::string digits = std::to_string(v);
  const size_t n = digits.size();
  // Counts characters from the right and pads with "0". For -45, positions 0 to 3 give 5, 4, the
  // minus sign and 0.
  const auto digitAt = [&](size_t i) { return i < n ? std::string(1, digits[n - 1 - i]) : std::string("0"); };
  const auto spareAt = [&](size_t i) -> Text* {
    return i < _unactiveNumbers.size() ? _unactiveNumbers[i].Get() : nullptr;
  };

  if (!isTween) {
    for (size_t i = 0; i < _numbers.size(); ++i) {
      Text* shown = _numbers[i].Get();
      if (!shown) continue;
      shown->SetText(digitAt(i));
      SetActive(shown, i < n);
      SetActive(spareAt(i), false);
    }
  } else {
    std::vector<Tween> running = std::move(_tweener);
    _tweener.clear();
    // Finishes the previous step's tweens first, so they cannot go on moving texts that are about
    // to be placed again.
    for (Tween& t : running) t.Complete();
    const float h = _numberSize.y;
    for (size_t i = 0; i < _numbers.size(); ++i) {
      Text* shown = _numbers[i].Get();
      if (!shown) continue;
      Text* spare = spareAt(i);
      RectTransform* shownRect = RectOf(shown);
      RectTransform* spareRect = RectOf(spare);
      if (!spare || !shownRect || !spareRect) {
        shown->SetText(digitAt(i));
        SetActive(shown, i < n);
        continue;
      }
      spare->SetText(digitAt(i));
      float x = spareRect->GetAnchoredPosition().x;
      // Counting up, the new digit starts one height below and the old one leaves upwards;
      // counting down is the reverse.
      spareRect->SetAnchoredPosition({x, _speed > 0 ? -h : h});
      shownRect->SetAnchoredPosition({x, 0});
      if (spare->GetText() != shown->GetText()) {
        // Higher positions start later but roll for a shorter time, so they finish together: by
        // default position 3 waits 0.024 s and rolls for 0.026 s.
        float delay = _delay * static_cast<float>(i);
        TweenDigit(shown, _speed > 0 ? h : -h, delay);
        TweenDigit(spare, 0, delay);
        // Only the list entries swap; the local pointers still name the same two texts for the
        // activation below.
        std::swap(_numbers[i], _unactiveNumbers[i]);
      }
      SetActive(shown, i < n);
      SetActive(spare, i < n);
    }
  }
  if (_IsAutoSizeParentLayout) {
    // Counts every character, including the minus sign and digits that have no position.
    if (LayoutElement* layout = _parentLayout.Get()) layout->SetMinWidth(_numberSize.x * static_cast<float>(n));
  }
}

void JumpingNumberText::TweenDigit(Text* text, float endValue, float delay) {
  RectTransform* rect = RectOf(text);
  if (!rect) return;
  // The callbacks look the text up through this handle on each call, so they do nothing once it
  // yields no text.
  Handle<Text> handle(text);
  Tween tween = Tweens::To(std::function<Vector2()>([handle] {
                             RectTransform* r = RectOf(handle.Get());
                             return r ? r->GetAnchoredPosition() : Vector2{};
                           }),
                           std::function<void(Vector2)>([handle](Vector2 p) {
                             if (RectTransform* r = RectOf(handle.Get())) r->SetAnchoredPosition(p);
                           }),
                           Vector2{rect->GetAnchoredPosition().x, endValue}, _rollingDuration - delay);
  tween.SetDelay(delay);
  Tweens::SetTarget(tween, text);
  _tweener.push_back(tween);
}

}  // namespace QDRUI
