#pragma once
// Frame time. Main thread only, except RealtimeSinceStartup.
//
// At the start of each frame the engine reads its clock: the unscaled delta is the clock's advance
// since the previous frame (since start-up for the first frame), the delta is that times the time
// scale; Time and UnscaledTime sum them. RealtimeSinceStartup reads the clock live.
#include <cstdint>
#include <memory>

#include "platform/engine/Clock.h"

namespace Platform {

class TimeState {
 public:
  explicit TimeState(std::shared_ptr<Clock> clock);

  // Frame loop, clocks phase.
  void BeginFrame();

  int64_t FrameCount() const { return m_frameCount; }  // 0 before the first frame, 1 during it
  double Time() const { return m_time; }
  double UnscaledTime() const { return m_unscaledTime; }
  double DeltaTime() const { return m_deltaTime; }
  double UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
  double TimeScale() const { return m_timeScale; }
  // Negative values are clamped to 0 (time stands still).
  void SetTimeScale(double scale) { m_timeScale = scale < 0 ? 0 : scale; }
  double RealtimeSinceStartup() const { return m_clock->Now() - m_startTime; }
  const Clock& GetClock() const { return *m_clock; }
  std::shared_ptr<Clock> SharedClock() const { return m_clock; }

 private:
  std::shared_ptr<Clock> m_clock;
  double m_startTime;
  double m_lastFrameClock;
  int64_t m_frameCount = 0;
  double m_time = 0, m_unscaledTime = 0, m_deltaTime = 0, m_unscaledDeltaTime = 0;
  double m_timeScale = 1;
};

// Facade over the current engine's time (floats, as components use them; the Precise forms give
// the double the engine keeps).
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float GetTime();
  static float UnscaledTime();
  static double PreciseTime();
  static double PreciseUnscaledTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static int64_t FrameCount();
  static float RealtimeSinceStartup();
  static double PreciseRealtimeSinceStartup();
};

}  // namespace Platform
