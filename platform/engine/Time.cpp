/*
 * Advances frame time and serves it through static functions that look up the current engine on
 * every call. BeginFrame turns the clock's advance into deltas and sums, which then stay fixed
 * until it runs again.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace Platform {

// The later initializers read m_clock and m_startTime, so this relies on the order in which the
// members are declared.
TimeState::TimeState(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock)), m_startTime(m_clock->Now()), m_lastFrameClock(m_startTime) {}

void TimeState::BeginFrame() {
  double now = m_clock->Now();
  double delta = now - m_lastFrameClock;
  if (delta < 0) delta = 0;  // a clock set back never runs time backwards
  // Stored even when the clock went back, so counting resumes from the new reading: readings 10,
  // 4, 5 give deltas 0 and 1.
  m_lastFrameClock = now;
  ++m_frameCount;
  m_unscaledDeltaTime = delta;
  // At scale 0.5 an advance of 0.2 adds 0.2 unscaled and 0.1 scaled.
  m_deltaTime = delta * m_timeScale;
  m_unscaledTime += m_unscaledDeltaTime;
  m_time += m_deltaTime;
}

float Time::DeltaTime() { return static_cast<float>(CurrentEngine().GetTime().DeltaTime()); }
float Time::UnscaledDeltaTime() { return static_cast<float>(CurrentEngine().GetTime().UnscaledDeltaTime()); }
float Time::GetTime() { return static_cast<float>(CurrentEngine().GetTime().Time()); }
float Time::UnscaledTime() { return static_cast<float>(CurrentEngine().GetTime().UnscaledTime()); }
double Time::PreciseTime() { return CurrentEngine().GetTime().Time(); }
double Time::PreciseUnscaledTime() { return CurrentEngine().GetTime().UnscaledTime(); }
float Time::TimeScale() { return static_cast<float>(CurrentEngine().GetTime().TimeScale()); }
void Time::SetTimeScale(float scale) { CurrentEngine().GetTime().SetTimeScale(scale); }
int64_t Time::FrameCount() { return CurrentEngine().GetTime().FrameCount(); }
float Time::RealtimeSinceStartup() { return static_cast<float>(CurrentEngine().GetTime().RealtimeSinceStartup()); }
double Time::PreciseRealtimeSinceStartup() { return CurrentEngine().GetTime().RealtimeSinceStartup(); }

}  // namespace Platform
