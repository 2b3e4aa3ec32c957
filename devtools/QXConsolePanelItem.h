#pragma once
// One row of the console's list: a background alternating between two colours, a prefix (">" for
// typed input, "<" for console output) and the line's text; a second click within 0.5 s of game time
// copies the text to the clipboard. Main thread only.
#include <cstdint>

#include "devtools/QXConsolePanel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/Text.h"

namespace QX::Game::Tool {

class QXConsolePanelItem : public Platform::Behaviour {
 public:
  Platform::Handle<Platform::Image> m_Bg;
  Platform::Handle<Platform::Button> m_Button;
  Platform::Handle<Platform::Text> m_PreText;
  Platform::Handle<Platform::Text> m_Text;
  Platform::Color m_Color1 = {0.16f, 0.16f, 0.16f, 0.9f};  // odd line indexes
  Platform::Color m_Color2 = {0.22f, 0.22f, 0.22f, 0.9f};  // even line indexes
  Platform::Handle<Platform::RectTransform> rectTransform;
  Platform::Handle<Platform::RectTransform> m_TextRectTransform;
  QXConsoleTextData m_TextData;
  float m_ClickTime = 0;

  float GetLineHeight() const { return m_LineHeight; }
  void SetLineHeight(float v) { m_LineHeight = v; }
  float GetPadding() const { return m_Padding; }
  void SetPadding(float v) { m_Padding = v; }

  // Takes its rectangles, LineHeight and Padding (at creation, or earlier when the panel asks: a row
  // made while its parent is still being activated is created only after the panel's set-up).
  void Measure();
  void Init(int32_t index, const QXConsoleTextData& data);
  void OnClick();
  // Waits one frame, then fits the row's height to the lines the text wraps into.
  Platform::Routine DoLayout();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float m_LineHeight = 0;
  float m_Padding = 0;
  bool m_Measured = false;
  int64_t m_ClickToken = 0;
};

}  // namespace QX::Game::Tool
