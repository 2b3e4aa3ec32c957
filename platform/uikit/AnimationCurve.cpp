/*
 * Keeps keyframes sorted by time and computes the curve's value at a given time. SetKeys
 * establishes the order and the uniqueness of times, and the editing methods preserve both, which
 * lets evaluation use binary search and treat the first and last key as the ends. Evaluate settles
 * the trivial cases, has Wrap fold the time into the keyed range, then has Segment interpolate
 * between the two neighbouring keys.
 */
#include "platform/uikit/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

bool Earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Cubic Hermite segment between a and b at time t (a.time <= t <= b.time).
float Segment(const Keyframe& a, const Keyframe& b, float time) {
  const double dt = static_cast<double>(b.time) - a.time;
  // Guards the division below; written negated so that NaN is caught too.
  if (!(dt > 0)) return a.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return time < b.time ? a.value : b.value;
  const double s = (time - a.time) / dt;
  const double s2 = s * s, s3 = s2 * s;
  // The tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. From
  // (0, 0) with out tangent 2 to (1, 1) flat, s = 0.5 gives 0.125 * 2 + 0.5 * 1 = 0.75.
  const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return static_cast<float>(h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero in the slope.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return Linear(timeStart, value, timeEnd, value);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Must precede the sort, since a NaN time has no consistent order.
  std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time); });
  // Stable, so keys with equal times keep their input order and std::unique retains the first
  // given.
  std::stable_sort(keys.begin(), keys.end(), Earlier);
  keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  m_keys = std::move(keys);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) return -1;
  // Finds the first key not earlier than the new one, the only one that can share its time and
  // also the place to insert.
  auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, Earlier);
  if (at != m_keys.end() && at->time == key.time) return -1;
  return static_cast<int>(m_keys.insert(at, key) - m_keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= Length() || !std::isfinite(key.time)) return -1;
  // Checked before the erase: if AddKey refused the time afterwards, the old key would be lost.
  for (int i = 0; i < Length(); ++i)
    if (i != index && m_keys[i].time == key.time) return -1;
  m_keys.erase(m_keys.begin() + index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index >= 0 && index < Length()) m_keys.erase(m_keys.begin() + index);
}

float AnimationCurve::Wrap(float time) const {
  const float first = m_keys.front().time, last = m_keys.back().time;
  // Both ends count as inside, so a looping curve still gives the last key's value exactly at the
  // last time.
  if (time >= first && time <= last) return time;
  const float span = last - first;
  const bool before = time < first;
  const WrapMode mode = before ? m_preWrap : m_postWrap;
  if (mode == WrapMode::Clamp || !(span > 0)) return std::clamp(time, first, last);
  const double offset = static_cast<double>(time) - first;
  if (mode == WrapMode::Loop) {
    double r = std::fmod(offset, span);
    // fmod keeps the sign of the offset: with span 1, -0.25 stays -0.25 and becomes 0.75 here.
    if (r < 0) r += span;
    return static_cast<float>(first + r);
  }
  double r = std::fmod(offset, 2.0 * span);  // PingPong
  if (r < 0) r += 2.0 * span;
  // The second half of the period runs backwards: with span 1, an offset of 1.25 gives 2 - 1.25 =
  // 0.75.
  return static_cast<float>(first + (r <= span ? r : 2.0 * span - r));
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0;
  if (m_keys.size() == 1 || std::isnan(time)) return m_keys.front().value;
  time = Wrap(time);
  if (time <= m_keys.front().time) return m_keys.front().value;
  if (time >= m_keys.back().time) return m_keys.back().value;
  // The time lies strictly between the ends by now, so next is neither the first key nor the end
  // and both dereferences are valid.
  auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  return Segment(*(next - 1), *next, time);
}

}  // namespace Platform
