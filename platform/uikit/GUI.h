#pragma once
// The immediate-mode GUI: behaviours draw boxes with text over the screen from a GUI handler, which
// runs in every GUI pass. Headless, a GUI pass runs each time the screen is drawn (once per frame
// that anybody captures, Engine::GetFrameBuffer), after the canvases, so captures show the boxes;
// the boxes of the last pass can be read back. Main thread only.
//
// Positions are GUI coordinates: pixels from the screen's top-left corner, y downwards.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct GUIStyle {
  int fontSize = 0;  // 0: the default size (14)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = false;  // <color> and the other markup tags of RichTextMarkup.h
  Color textColor = Color::White();
  Color background = {0, 0, 0, 0};  // the box's fill (none: clear)
  bool operator==(const GUIStyle&) const = default;
};

struct GUIBox {
  Rect position;
  std::string text;
  GUIStyle style;
};

class GUI {
 public:
  // The default skin's box style: a dark translucent fill, text centred at the top.
  static GUIStyle BoxStyle();
  // Draws a box in the running GUI pass (outside a pass: nothing).
  static void Box(const Rect& position, const std::string& text, const GUIStyle& style);

  // `handler` runs in every GUI pass while `owner` is alive, active and enabled; returns a token.
  static int64_t AddHandler(Behaviour* owner, std::function<void()> handler);
  static void RemoveHandler(int64_t token);

  // Runs a GUI pass and draws its boxes into `fb` (the screen painter calls it after the canvases).
  static void RunPass(FrameBuffer& fb);
  // The boxes of the last pass, in drawing order.
  static const std::vector<GUIBox>& LastPass();
};

}  // namespace Platform
