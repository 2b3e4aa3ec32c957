#pragma once
// The console's FPS box: while shown it averages the per-frame rate (time scale / frame time) over
// windows of 1 / m_UpdateRate seconds and draws "FPS n" in red in a 200 x 50 box at the screen's
// top-right corner in every GUI pass (GUI.h). Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace QX::Game::Tool {

class QXConsoleFPSCounter : public Platform::Behaviour {
 public:
  float m_CurrentFrameRate = 0;
  bool m_IsShowFps = false;
  float m_UpdateRate = 1;
  float m_Accum = 0;
  int32_t m_Frames = 0;
  float m_Timeleft = 0;

  void ShowFps(bool isShow) { m_IsShowFps = isShow; }
  // One GUI pass: the box, when shown.
  void OnGUI();
  // The box's text for a frame rate: "<color=red>FPS n</color>", n rounded to a whole number.
  static std::string BoxText(float frameRate);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int64_t m_GuiToken = 0;
};

}  // namespace QX::Game::Tool
