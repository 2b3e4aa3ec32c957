#pragma once
// Where the engine reads time from. The system clock is the default; tests inject a SteppedClock
// and step frames with exact deltas. Thread-safe: Now may be called from any thread.
#include <atomic>
#include <chrono>

namespace Platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a monotonic scale with an arbitrary origin.
  virtual double Now() const = 0;
  // True when the frame loop should sleep to pace frames in real time.
  virtual bool IsRealTime() const { return true; }
};

class SystemClock final : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

// Time moves only when told to.
class SteppedClock final : public Clock {
 public:
  explicit SteppedClock(double start = 0) : m_now(start) {}
  double Now() const override { return m_now.load(); }
  bool IsRealTime() const override { return false; }
  void Advance(double seconds) { m_now.store(m_now.load() + seconds); }
  void Set(double now) { m_now.store(now); }

 private:
  std::atomic<double> m_now;
};

}  // namespace Platform
