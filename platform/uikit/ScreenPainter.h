#pragma once
// Draws the UI toolkit's canvases into the engine's screen framebuffer, so a screen capture shows what a
// player would see. Main thread only.
//
// What is drawn, over black: every enabled graphic on an active object under an enabled canvas, root
// canvases by sortingOrder (lower first), within one in hierarchy order (parents before children,
// earlier siblings first), the order raycasts take in reverse. Each graphic's colour carries the
// combined alpha of its canvas groups.
// - Image: its rect filled with its colour; with a sprite that has a texture, the texture's uploaded
//   pixels stretched over the rect (nearest pixel) and tinted by the colour.
// - Text and RichText: each visible character as a glyph in its box (GlyphFont.h: 5 x 7 dots for ASCII,
//   a solid block for other characters), in the character's rendered vertex colour (rich text) or
//   the text's colour.
// - RawImage: its texture's uploaded pixels stretched over the rect like an image's sprite.
// - Any other graphic: its rect in its colour.
// After the canvases, the immediate-mode GUI pass draws its boxes (GUI.h).
// Rects are the axis-aligned bounds of the rect transform's world corners (an overlay canvas's world
// is the screen in pixels); a pixel is covered when its centre is inside.
#include "platform/engine/FrameBuffer.h"

namespace Platform {

class Engine;
class Graphic;

class ScreenPainter {
 public:
  // Makes the engine's screen draw the UI (the UI runtime calls it when it starts).
  static void Install(Engine& engine);
  static void Uninstall(Engine& engine);
  // Draws the current engine's UI into `fb` (which the caller has cleared).
  static void Paint(FrameBuffer& fb);
  // Draws one graphic with an extra alpha factor.
  static void PaintGraphic(FrameBuffer& fb, const Graphic& graphic, float alpha);
  // Draws one character's glyph in its box [x0, x1) x [y0, y1) of screen pixels.
  static void PaintGlyph(FrameBuffer& fb, char32_t c, float x0, float y0, float x1, float y1, Rgb colour, uint8_t alpha);
};

}  // namespace Platform
