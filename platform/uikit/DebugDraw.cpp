/*
 * Keeps one process-wide list of debug lines, tied to the engine that was current when it was last
 * used. Drawing and reading go through Current, which drops stale lines first; Clear empties the
 * list directly.
 */
#include "platform/uikit/DebugDraw.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Platform {
namespace {

struct Recorder {
  const Engine* engine = nullptr;
  int64_t purgedFrame = -1;
  double purgedTime = 0;
  std::vector<DebugLine> lines;
};

Recorder& State() {
  static Recorder recorder;
  return recorder;
}

bool Alive(const DebugLine& line, int64_t frame, double now) {
  return line.frame == frame || (line.until > 0 && now <= line.until);
}

// Drops the lines of another engine, and once per frame (or game time step) those that have expired.
Recorder& Current() {
  Recorder& r = State();
  const Engine* engine = Engine::Current();
  if (r.engine != engine) {
    r.engine = engine;
    r.lines.clear();
    r.purgedFrame = -1;
  }
  if (!engine) return r;
  int64_t frame = Time::FrameCount();
  double now = Time::PreciseTime();
  if (frame != r.purgedFrame || now != r.purgedTime) {
    r.purgedFrame = frame;
    r.purgedTime = now;
    std::erase_if(r.lines, [&](const DebugLine& l) { return !Alive(l, frame, now); });
  }
  return r;
}

}  // namespace

void DebugDraw::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
  Recorder& r = Current();
  if (!r.engine) return;
  // Zero means no duration, and a negative duration counts as zero, so such a line lives by its
  // frame number alone.
  double until = duration > 0 ? Time::PreciseTime() + duration : 0;
  r.lines.push_back({start, end, color, Time::FrameCount(), until});
}

std::vector<DebugLine> DebugDraw::RecordedLines() { return Current().lines; }

void DebugDraw::Clear() { State().lines.clear(); }

}  // namespace Platform
