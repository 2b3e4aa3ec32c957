#pragma once
// A progress bar: a value from 0 to 1 shown by the width of a fill rect. Stands in for the UI toolkit's
// slider, which the loading view uses as a bar only. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {
class RectTransform;
}

namespace Startup {

class ProgressBar : public Platform::Behaviour {
 public:
  // The fill; its right anchor follows the value (optional).
  Platform::Handle<Platform::RectTransform> fillRect;

  float GetValue() const { return m_value; }
  // Clamped to [0, 1]; NaN counts as 0.
  void SetValue(float value);

 private:
  float m_value = 0;
};

}  // namespace Startup
