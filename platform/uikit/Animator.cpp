/*
 * Moves a clip's time forward in an engine phase, writes its curve values to objects and raises
 * the events it passed. Enabling adds a hook that calls Advance, which stores the new time, then
 * runs Apply, then Fire, so event receivers find the animated values already written. An event may
 * call Play or Stop, so the clip and the playing flag are tested again once events have gone out.
 */
#include "platform/uikit/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Platform {

float AnimationClip::GetLength() const {
  if (m_length > 0) return m_length;
  float length = 0;
  // Reading just the last key relies on the curve keeping its keys in time order. Keys ending at
  // 1.5 and an event at 2 give a length of 2.
  for (const Binding& b : m_curves)
    if (!b.curve.GetKeys().empty()) length = std::max(length, b.curve.GetKeys().back().time);
  for (const TimedEvent& e : m_events) length = std::max(length, e.time);
  return length;
}

void AnimationClip::SetCurve(std::string relativePath, std::string propertyName, AnimationCurve curve,
                             std::function<void(GameObject&, float)> apply) {
  for (Binding& b : m_curves) {
    if (b.path == relativePath && b.property == propertyName) {
      b.curve = std::move(curve);
      b.apply = std::move(apply);
      return;
    }
  }
  m_curves.push_back({std::move(relativePath), std::move(propertyName), std::move(curve), std::move(apply)});
}

void AnimationClip::AddEvent(float time, AnimationEvent event) {
  // The search lands after events of equal time, which keeps their insertion order; Fire walks the
  // list in this order.
  auto at = std::upper_bound(m_events.begin(), m_events.end(), time,
                             [](float t, const TimedEvent& e) { return t < e.time; });
  m_events.insert(at, {time, std::move(event)});
}

void Animator::Play(std::shared_ptr<AnimationClip> clip, float normalizedTime) {
  m_clip = std::move(clip);
  m_playing = m_clip != nullptr;
  // Clamping would let NaN through, so a start that is not finite becomes 0. A start of 0.5 in a 4
  // second clip sets the time to 2.
  const float n = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 0.0f;
  m_time = m_clip ? n * m_clip->GetLength() : 0;
  m_fresh = true;
}

void Animator::Stop() { m_playing = false; }

void Animator::OnEnable() {
  Handle<Animator> self(this);
  m_hook = GetGameObject()->GetWorld().GetEngine().AddPhaseHook(FramePhase::Tweens, [self] {
    if (Animator* a = self.Get(); a && a->IsActiveAndEnabled()) a->Advance(Time::DeltaTime());
  });
}

void Animator::OnDisable() {
  if (m_hook) GetGameObject()->GetWorld().GetEngine().RemovePhaseHook(m_hook);
  m_hook = 0;
}

void Animator::Advance(float deltaSeconds) {
  if (!IsPlaying()) return;
  std::shared_ptr<AnimationClip> clip = m_clip;  // an event may play another clip
  const double length = clip->GetLength();
  // A negative or non-finite step counts as 0, so time never runs backwards.
  const double step = std::isfinite(deltaSeconds * speed) ? std::max(0.0f, deltaSeconds * speed) : 0.0;
  const double from = m_time;
  const bool first = m_fresh;
  m_fresh = false;
  double to = from + step;
  // A clip of length 0 comes here even when it loops, since fmod by 0 gives NaN.
  if (!clip->IsLooping() || !(length > 0)) {
    const bool reachedEnd = to >= length;
    to = std::min(to, length);
    m_time = to;
    Apply();
    Fire(from, to, first);
    if (reachedEnd && m_clip == clip) m_playing = false;
    return;
  }
  // Looping: fire up to the end of each pass, then from the start of the next.
  m_time = std::fmod(to, length);
  Apply();
  double a = from;
  bool includeStart = first;
  // With length 1, a step from 0.9 to 1.2 stores 0.2, fires (0.9, 1] here and then [0, 0.2] after
  // the loop.
  while (to > length && m_clip == clip && m_playing) {
    Fire(a, length, includeStart);
    to -= length;
    a = 0;
    includeStart = true;
  }
  if (m_clip == clip && m_playing) Fire(a, to, includeStart);
}

void Animator::Apply() {
  GameObject* root = GetGameObject();
  for (const AnimationClip::Binding& b : m_clip->m_curves) {
    if (!b.apply) continue;
    GameObject* target = root;
    if (!b.path.empty()) {
      Transform* t = root->GetTransform()->Find(b.path);
      target = t ? t->GetGameObject() : nullptr;
    }
    if (target) b.apply(*target, b.curve.Evaluate(static_cast<float>(m_time)));
  }
}

void Animator::Fire(double from, double to, bool includeFrom) {
  std::shared_ptr<AnimationClip> clip = m_clip;
  for (const AnimationClip::TimedEvent& e : clip->GetEvents()) {
    const bool inside = (e.time > from || (includeFrom && e.time >= from)) && e.time <= to;
    if (!inside) continue;
    GetGameObject()->SendAnimationEvent(e.event);  // logs an event nobody receives
    if (m_clip != clip || !m_playing || IsBeingDestroyed()) return;  // the event changed what plays
  }
}

}  // namespace Platform
