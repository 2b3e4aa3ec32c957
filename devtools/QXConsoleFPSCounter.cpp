/*
 * Measures the frame rate in Update and draws the latest average from a GUI handler that lives
 * from Awake to OnDestroy. Both do nothing while the box is hidden, so an unfinished window
 * resumes when it is shown again.
 */
#include "devtools/QXConsoleFPSCounter.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Device.h"
#include "platform/engine/Time.h"
#include "platform/uikit/GUI.h"

namespace QX::Game::Tool {

void QXConsoleFPSCounter::Awake() {
  // The handler goes through a handle, so a pass that comes after the component is gone draws
  // nothing.
  m_GuiToken = Platform::GUI::AddHandler(this, [h = Platform::Handle<QXConsoleFPSCounter>(this)] {
    if (QXConsoleFPSCounter* self = h.Get()) self->OnGUI();
  });
}

void QXConsoleFPSCounter::OnDestroy() { Platform::GUI::RemoveHandler(m_GuiToken); }

void QXConsoleFPSCounter::Update() {
  if (!m_IsShowFps) return;
  const float dt = Platform::Time::DeltaTime();
  m_Timeleft -= dt;
  // A frame of no time has no rate; it counts toward nothing rather than adding infinity.
  if (dt > 0) {
    m_Accum += Platform::Time::TimeScale() / dt;
    ++m_Frames;
  }
  if (m_Timeleft <= 0) {
    // This is the mean of the single rates: frames of 0.02 s and 0.05 s at time scale 1 give (50 +
    // 20) / 2 = 35.
    m_CurrentFrameRate = m_Frames > 0 ? m_Accum / static_cast<float>(m_Frames) : 0.0f;
    // A rate of zero or below falls back to a window of one second and avoids a division by zero.
    m_Timeleft = m_UpdateRate > 0 ? 1 / m_UpdateRate : 1.0f;
    m_Accum = 0;
    m_Frames = 0;
  }
}

std::string QXConsoleFPSCounter::BoxText(float frameRate) {
  // The pattern "0": rounded to a whole number, halves away from zero.
  char number[32];
  // Infinity and NaN are shown as 0.
  std::snprintf(number, sizeof number, "%.0f", std::isfinite(frameRate) ? std::round(frameRate) : 0.0);
  return std::string("<color=red>FPS ") + number + "</color>";
}

void QXConsoleFPSCounter::OnGUI() {
  if (!m_IsShowFps) return;
  Platform::GUIStyle style = Platform::GUI::BoxStyle();
  style.fontSize = 25;
  style.alignment = Platform::TextAnchor::MiddleCenter;
  style.richText = true;
  const float width = static_cast<float>(Platform::Screen::Width());
  Platform::GUI::Box({width - 200, 0, 200, 50}, BoxText(m_CurrentFrameRate), style);
}

}  // namespace QX::Game::Tool
