#pragma once
// Easing curves as the engine keeps them: keyframes (time, value, in and out tangents), evaluated as the
// engine evaluates them. Thread-compatible value.
//
// Between two keys the curve is the cubic Hermite spline through both values with the first key's out
// tangent and the second key's in tangent (slopes in value per unit of time); an infinite tangent on
// either side makes the segment hold the first key's value (a step). Before the first key and after the
// last the wrap modes apply: Clamp holds the end key's value, Loop repeats the keyed range, PingPong
// repeats it back and forth. A curve without keys evaluates to 0; one key gives its value everywhere.
// Keys stay sorted by time; two keys never share a time.
#include <vector>

namespace Platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_, float inTangent_ = 0, float outTangent_ = 0)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  constexpr bool operator==(const Keyframe&) const = default;
};

enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; of keys sharing a time the first one stays.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); equal times give one key.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // The same ends with flat tangents: slow out, slow in.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  const std::vector<Keyframe>& GetKeys() const { return m_keys; }
  void SetKeys(std::vector<Keyframe> keys);
  int Length() const { return static_cast<int>(m_keys.size()); }
  // Inserts a key keeping the order; returns its index, or -1 when a key already has that time (or the
  // time is not finite).
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces key `index` (which may move to keep the order); returns its new index, or -1 for an index
  // out of range or a time another key has.
  int MoveKey(int index, const Keyframe& key);
  // Out-of-range indices are ignored.
  void RemoveKey(int index);

  WrapMode GetPreWrapMode() const { return m_preWrap; }
  void SetPreWrapMode(WrapMode mode) { m_preWrap = mode; }
  WrapMode GetPostWrapMode() const { return m_postWrap; }
  void SetPostWrapMode(WrapMode mode) { m_postWrap = mode; }

  bool operator==(const AnimationCurve&) const = default;

 private:
  float Wrap(float time) const;
  std::vector<Keyframe> m_keys;
  WrapMode m_preWrap = WrapMode::Clamp;
  WrapMode m_postWrap = WrapMode::Clamp;
};

}  // namespace Platform
