/*
 * Rebuilds a draw list from the live UI on each paint, sorts it back to front and blends every
 * entry into the framebuffer, keeping nothing between calls. The painter callback set on the
 * engine's screen surface leads to Paint, which hands each graphic to PaintGraphic, and that picks
 * a helper by the graphic's dynamic type. The helpers first turn rects or character boxes into
 * upright world boxes, then fill them, sample a texture or draw glyph dots. Later items blend over
 * earlier ones, so the sort decides what ends up on top.
 */
#include "platform/uikit/ScreenPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/GUI.h"
#include "platform/uikit/GlyphFont.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiRuntime.h"
#include "platform/engine/TextCodec.h"

namespace Platform {
namespace {

struct Box {
  float x0, y0, x1, y1;
};

// Seeds the bounds with the first corner and widens them over all four, so a rotated rect yields
// the upright box that encloses it, not its tilted outline.
Box WorldBox(const RectTransform& rt) {
  Vector3 c[4];
  rt.GetWorldCorners(c);
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vector3& v : c) {
    b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x), b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

// A local box of the rect transform in world space (axis-aligned bounds of its two corners).
Box ToWorld(const RectTransform& rt, Vector2 bl, Vector2 tr) {
  Vector3 a = rt.TransformPoint({bl.x, bl.y, 0}), b = rt.TransformPoint({tr.x, tr.y, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Rgb ToRgb(const Color32& c) { return {c.r, c.g, c.b}; }
uint8_t Alpha(float a) { return ColorChannelToByte(a); }

// The glyph of `c` in its character box.
void PaintGlyph(FrameBuffer& fb, char32_t c, const Box& box, Rgb colour, uint8_t alpha) {
  if (alpha == 0) return;
  float w = box.x1 - box.x0, h = box.y1 - box.y0;
  // The ink keeps a margin of a tenth of the width at each side and 15% of the height above and
  // below: a 10 x 20 box at the origin is inked in x 1 to 9 and y 3 to 17.
  float gx0 = box.x0 + 0.1f * w, gx1 = box.x1 - 0.1f * w;
  float gy0 = box.y0 + 0.15f * h, gy1 = box.y1 - 0.15f * h;
  const uint8_t* rows = GlyphBitmap(c);
  if (!rows) {
    fb.BlendRect(gx0, gy0, gx1, gy1, colour, alpha);
    return;
  }
  float cw = (gx1 - gx0) / kGlyphColumns, ch = (gy1 - gy0) / kGlyphRows;
  for (int r = 0; r < kGlyphRows; ++r) {
    // Row 0 is the glyph's top row while y grows upwards, so rows are placed downwards from gy1.
    float top = gy1 - r * ch;
    for (int col = 0; col < kGlyphColumns; ++col) {
      // Bit 0x10 is the leftmost of the five columns and bit 0x01 the rightmost.
      if (rows[r] & (0x10 >> col)) fb.BlendRect(gx0 + col * cw, top - ch, gx0 + (col + 1) * cw, top, colour, alpha);
    }
  }
}

void PaintTexture(FrameBuffer& fb, const Texture2D* tex, const Box& box, const Color& colour) {
  if (!tex) {
    fb.BlendRect(box.x0, box.y0, box.x1, box.y1, ToRgb(ToColor32(colour)), Alpha(colour.a));
    return;
  }
  int x0, x1, y0, y1;
  fb.CoveredSpan(box.x0, box.x1, x0, x1);
  fb.CoveredRows(box.y0, box.y1, y0, y1);
  float w = box.x1 - box.x0, h = box.y1 - box.y0;
  // Written as negated comparisons so that a NaN size is turned away too, before the divisions
  // below.
  if (!(w > 0) || !(h > 0)) return;
  const int tw = tex->GetWidth(), th = tex->GetHeight();
  Color32 tint = ToColor32(colour);
  for (int y = y0; y < y1; ++y) {
    // Samples at the pixel's centre. With 2 texture rows over a box 4 pixels high, the second
    // pixel gives 1.5 / 4 * 2 = 0.75, row 0, and the third 1.25, row 1. The clamp keeps rounding
    // at the edges inside the texture.
    int ty = std::clamp(static_cast<int>((y + 0.5f - box.y0) / h * th), 0, th - 1);
    for (int x = x0; x < x1; ++x) {
      int tx = std::clamp(static_cast<int>((x + 0.5f - box.x0) / w * tw), 0, tw - 1);
      Rgba p = tex->UploadedPixel(tx, ty);
      // Multiplies two bytes as fractions of 255, rounding to nearest: 255 tinted by 128 is (32640
      // + 127) / 255 = 128.
      Rgb c{static_cast<uint8_t>((p.r * tint.r + 127) / 255), static_cast<uint8_t>((p.g * tint.g + 127) / 255),
            static_cast<uint8_t>((p.b * tint.b + 127) / 255)};
      fb.BlendPixel(x, y, c, static_cast<uint8_t>((p.a * tint.a + 127) / 255));
    }
  }
}

void PaintImage(FrameBuffer& fb, const Image& image, const Box& box, const Color& colour) {
  const Sprite* sprite = image.GetSprite().get();
  PaintTexture(fb, sprite ? sprite->GetTexture().get() : nullptr, box, colour);
}

void PaintRichText(FrameBuffer& fb, const RichText& text, const RectTransform& rt, float alpha) {
  const RichTextInfo& info = text.GetTextInfo();
  for (const RichCharacterInfo& ci : info.characterInfo) {
    if (!ci.isVisible || ci.vertexIndex < 0) continue;
    Color32 c = ci.color;
    // The character's own colour stands in when its mesh or vertex index lies outside the arrays.
    if (ci.materialReferenceIndex >= 0 && ci.materialReferenceIndex < static_cast<int>(info.meshInfo.size())) {
      const RichMeshInfo& mesh = info.meshInfo[ci.materialReferenceIndex];
      if (ci.vertexIndex < static_cast<int>(mesh.renderedColors.size())) c = mesh.renderedColors[ci.vertexIndex];
    }
    PaintGlyph(fb, ci.character, ToWorld(rt, ci.bottomLeft, ci.topRight), ToRgb(c), Alpha(c.a / 255.0f * alpha));
  }
}

void PaintText(FrameBuffer& fb, const Text& text, const RectTransform& rt, const Color& colour) {
  std::u32string cps = Utf8ToCodePoints(text.GetText());
  std::vector<LayoutInput> input;
  input.reserve(cps.size());
  for (char32_t c : cps) input.push_back({c, text.GetFontSize()});
  LayoutResult layout = LayoutText(input, {rt.GetRect(), text.GetAlignment(), true});
  Rgb rgb = ToRgb(ToColor32(colour));
  uint8_t a = Alpha(colour.a);
  // Bounded by both lengths, because the layout may hold fewer characters than the string.
  for (size_t i = 0; i < cps.size() && i < layout.characters.size(); ++i) {
    if (IsWhitespaceCharacter(cps[i])) continue;
    const LayoutCharacter& lc = layout.characters[i];
    PaintGlyph(fb, cps[i], ToWorld(rt, lc.bottomLeft, lc.topRight), rgb, a);
  }
}

// Sibling indices from the root down to `t`. Compared lexicographically, a parent's key is a
// prefix of its child's and sorts first: {0, 2}, then {0, 2, 0}, then {0, 3}.
std::vector<int> HierarchyKey(const Transform* t) {
  std::vector<int> key;
  for (; t; t = t->GetParent()) key.push_back(t->GetSiblingIndex());
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

void ScreenPainter::Install(Engine& engine) {
  engine.GetScreenSurface().SetPainter([](FrameBuffer& fb) { Paint(fb); });
}

void ScreenPainter::Uninstall(Engine& engine) { engine.GetScreenSurface().SetPainter(nullptr); }

void ScreenPainter::Paint(FrameBuffer& fb) {
  // Without a UI runtime nothing is drawn, the GUI pass included.
  UiRuntime* ui = UiRuntime::Find();
  if (!ui) return;
  struct Item {
    int order;
    std::vector<int> key;
    Graphic* graphic;
  };
  std::vector<Item> items;
  for (Graphic* g : ui->Graphics()) {
    if (!g->IsActiveAndEnabled() || !g->GetRectTransform()) continue;
    Canvas* canvas = g->GetCanvas();
    if (!canvas) continue;
    Canvas* root = canvas->GetRootCanvas();
    // A nested canvas is ordered by its root's sortingOrder; its own value counts only when there
    // is no root.
    items.push_back({root ? root->sortingOrder : canvas->sortingOrder, HierarchyKey(g->GetTransform()), g});
  }
  // Stable, so graphics with equal order and key, such as two on one object, keep the order in
  // which the runtime lists them.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.key < b.key;
  });
  for (const Item& item : items) {
    PaintGraphic(fb, *item.graphic, CanvasGroup::CombinedAlpha(item.graphic->GetGameObject()));
  }
  GUI::RunPass(fb);
}

void ScreenPainter::PaintGlyph(FrameBuffer& fb, char32_t c, float x0, float y0, float x1, float y1, Rgb colour,
                               uint8_t alpha) {
  Platform::PaintGlyph(fb, c, {x0, y0, x1, y1}, colour, alpha);
}

void ScreenPainter::PaintGraphic(FrameBuffer& fb, const Graphic& graphic, float alpha) {
  const RectTransform* rt = graphic.GetRectTransform();
  if (!rt || !(alpha > 0)) return;
  Color colour = graphic.GetColor();
  // Rich text takes `alpha` separately, since it paints with per-character colours and not with
  // this one.
  colour.a *= alpha;
  if (const auto* rich = dynamic_cast<const RichText*>(&graphic)) {
    PaintRichText(fb, *rich, *rt, alpha);
  } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
    PaintText(fb, *text, *rt, colour);
  } else if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    PaintImage(fb, *image, WorldBox(*rt), colour);
  } else if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
    PaintTexture(fb, raw->GetTexture().get(), WorldBox(*rt), colour);
  } else {
    Box b = WorldBox(*rt);
    fb.BlendRect(b.x0, b.y0, b.x1, b.y1, ToRgb(ToColor32(colour)), Alpha(colour.a));
  }
}

}  // namespace Platform
