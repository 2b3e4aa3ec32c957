/*
 * Keeps the clamped value and, when a fill rect is set, moves only the x of its maximum anchor.
 */
#include "startup/ProgressBar.h"

#include <cmath>

#include "platform/uikit/RectTransform.h"

namespace Startup {

void ProgressBar::SetValue(float value) {
  m_value = std::isnan(value) ? 0.0f : std::fmin(1.0f, std::fmax(0.0f, value));
  if (Platform::RectTransform* fill = fillRect.Get()) {
    Platform::Vector2 max = fill->GetAnchorMax();
    max.x = m_value;
    fill->SetAnchorMax(max);
  }
}

}  // namespace Startup
