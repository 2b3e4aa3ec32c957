#pragma once
// Tweens and sequences. Main thread only.
//
// A tween moves a value from its start to an end value over a duration, after an optional delay, along
// an easing curve (kDefaultEase unless set). The start value is read from the getter when the delay has
// passed (or at Complete), so a value moved during the delay tweens from where it then is.
//
// Easing by a curve (SetEase with an AnimationCurve): the eased fraction at progress p (0..1) is the
// curve's value at p × the time of its last key, so a curve keyed over 0..1 maps progress directly; the
// completion writes the value the curve gives at the end (not necessarily the end value). A null curve
// leaves the ease as it was.
//
// Time: tweens run on game time (scaled) unless SetUpdate(true) puts them on real time. The tween manager
// advances every live tween in the engine's tweens phase by that frame's delta; a tween advances in every
// tweens phase that runs after its creation (one created in a frame's per-frame step moves in that same
// frame; one created inside the tweens phase, e.g. by a completion callback, from the next frame on).
// Overshoot carries over, so the timeline does not depend on the frame rate. A duration of 0 or less (or
// NaN) reaches the end value as soon as the delay has passed; a negative or NaN delay counts as 0.
//
// Lifetime: a tween is killed when it completes (its completion callback runs once, after the last value
// write), by Kill, or silently when its target (SetTarget) has died: it then writes nothing more and calls
// nothing. Complete() jumps to the end value, runs the completion callback and kills it. Handles are cheap
// to copy and safe to use after the tween ended (every call then does nothing).
//
// Sequences: Append places a tween (or interval) after everything already in the sequence, Join starts it
// with the previous Append, Insert at a given time, AppendInterval adds a pause; AppendCallback and
// InsertCallback run a function at a point of the timeline. A tween's delay counts as part of its span. A
// tween put into a sequence is no longer updated on its own; the sequence (its delay and time mode, not its
// children's) drives it. Completing a sequence completes its children in timeline order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/AnimationCurve.h"
#include "platform/uikit/Easing.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

class TweenManager;

namespace detail {
struct TweenState;
}

class Tween {
 public:
  Tween() = default;

  // Settings; each returns *this for chaining and does nothing on an ended tween. Delay, ease and time
  // mode have no effect once the tween has started.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetEase(std::shared_ptr<const AnimationCurve> curve);
  Tween& SetUpdate(bool ignoreTimeScale);
  // Ties the tween to an object's life: once `isAlive` returns false the tween stops silently.
  Tween& SetTarget(std::function<bool()> isAlive);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& SetId(std::string id);

  // Sequence building (only on a sequence that has not started; the child must be a fresh top-level tween).
  Tween& Append(const Tween& child);
  Tween& Join(const Tween& child);
  Tween& Insert(float atPosition, const Tween& child);
  Tween& AppendInterval(float seconds);
  Tween& AppendCallback(std::function<void()> callback);
  Tween& InsertCallback(float atPosition, std::function<void()> callback);

  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();

  bool IsActive() const;   // not yet ended
  bool IsPlaying() const;  // active, not paused, delay over
  bool IsComplete() const;
  bool IsSequence() const;
  float Duration() const;  // without the delay; a sequence: the length of its timeline
  float Elapsed() const;   // time since the delay ended, capped at Duration
  float Delay() const;
  const std::string& Id() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& other) const { return m_state == other.m_state; }

 private:
  friend class TweenManager;
  explicit Tween(std::shared_ptr<detail::TweenState> state) : m_state(std::move(state)) {}
  std::shared_ptr<detail::TweenState> m_state;
};

// Owns the live tweens of one engine and advances them. Main thread only.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager of the running engine (set by the UI layer's frame hooks; tests may install their own).
  static TweenManager& Current();
  static void SetCurrent(TweenManager* manager);

  // A tween between a getter and a setter.
  Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
  Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
  Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
  Tween Sequence();

  // Advances every live tween; `scaledDelta` for game-time tweens, `unscaledDelta` for real-time ones.
  // An exception from a callback is logged at exception level and kills that tween only.
  void Update(float scaledDelta, float unscaledDelta);

  // Kills every tween with this id (completing them when asked); returns how many.
  int KillById(const std::string& id, bool complete = false);
  void KillAll(bool complete = false);
  int ActiveCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace Platform
