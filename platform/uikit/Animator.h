#pragma once
// Animation clips and the animator that plays them: clips animate component fields through float curves
// and fire animation events at their times. Main thread only.
//
// The animator advances in the engine's tweens phase (after the per-frame steps, before the late steps),
// so components that copy animated fields into materials in their late step see this frame's values.
// Each frame it moves its time by the frame's (scaled) delta × speed, applies every curve of the clip at
// the new time, then fires the clip's events whose time it passed: those in (previous time, new time],
// and at the first frame of a play those at the start time too. A looping clip wraps and fires the events
// it wrapped over; a clip that does not loop holds its last frame once it reaches its length and fires
// nothing more. Events go to the behaviours of the animator's object that registered the event's function
// name (GameObject::SendAnimationEvent, which logs an event nobody receives as an error).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/AnimationCurve.h"

namespace Platform {

class GameObject;

class AnimationClip {
 public:
  explicit AnimationClip(std::string name = {}) : m_name(std::move(name)) {}

  const std::string& GetName() const { return m_name; }
  // The clip's length: the latest key or event time unless set (a set length of 0 or less is ignored).
  float GetLength() const;
  void SetLength(float seconds) { m_length = seconds; }
  bool IsLooping() const { return m_loop; }
  void SetLooping(bool loop) { m_loop = loop; }

  // Animates a float of the object at `relativePath` below the animator's object ("" for that object
  // itself, "a/b" for a descendant): every frame the clip plays, apply(object, curve(time)) runs. A path
  // that names no object is skipped that frame.
  void SetCurve(std::string relativePath, std::string propertyName, AnimationCurve curve,
                std::function<void(GameObject&, float)> apply);
  int CurveCount() const { return static_cast<int>(m_curves.size()); }

  // An event at `time` seconds into the clip (events stay sorted by time, in insertion order among equals).
  void AddEvent(float time, AnimationEvent event);
  struct TimedEvent {
    float time;
    AnimationEvent event;
  };
  const std::vector<TimedEvent>& GetEvents() const { return m_events; }

 private:
  friend class Animator;
  struct Binding {
    std::string path;
    std::string property;
    AnimationCurve curve;
    std::function<void(GameObject&, float)> apply;
  };
  std::string m_name;
  float m_length = 0;
  bool m_loop = false;
  std::vector<Binding> m_curves;
  std::vector<TimedEvent> m_events;
};

class Animator : public Behaviour {
 public:
  float speed = 1;

  // Plays `clip` from `normalizedTime` × its length (null stops).
  void Play(std::shared_ptr<AnimationClip> clip, float normalizedTime = 0);
  void Stop();
  bool IsPlaying() const { return m_clip != nullptr && m_playing; }
  const std::shared_ptr<AnimationClip>& GetClip() const { return m_clip; }
  // Seconds into the clip.
  float GetTime() const { return static_cast<float>(m_time); }

  // One step of `deltaSeconds` (what the tweens phase does each frame with the frame's delta).
  void Advance(float deltaSeconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();
  void Fire(double from, double to, bool includeFrom);
  std::shared_ptr<AnimationClip> m_clip;
  double m_time = 0;
  bool m_playing = false;
  bool m_fresh = false;  // the next step is the first of this play
  int64_t m_hook = 0;
};

}  // namespace Platform
