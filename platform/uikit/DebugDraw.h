#pragma once
// The engine's debug line drawing: lines a component draws to show what it computes (an editor aid).
// Nothing is drawn here; the lines are recorded so tests and tools can read them. Main thread only.
//
// A line drawn with a duration of 0 lasts for the frame it was drawn in; a longer one until that much
// game time has passed. RecordedLines gives the lines alive now, in drawing order; lines of an engine
// that has gone are forgotten.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

struct DebugLine {
  Vector3 start, end;
  Color color;
  int64_t frame = 0;    // frame it was drawn in
  double until = 0;     // game time it lasts until (duration > 0)
};

class DebugDraw {
 public:
  static void DrawLine(Vector3 start, Vector3 end, Color color = Color::White(), float duration = 0);
  static std::vector<DebugLine> RecordedLines();
  static void Clear();
};

}  // namespace Platform
