// The screen's drawing of the UI: known rectangles compared pixel by pixel, draw order, canvas groups,
// sprite textures and glyphs.
#include "platform/uikit/ScreenPainter.h"

#include <gtest/gtest.h>

#include "platform/engine/Device.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/GlyphFont.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace Platform {
namespace {

class ScreenPainterTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Screen::SetResolution(40, 30);
  }
  // The rect's image, bottom-left corner at (x, y) in screen pixels.
  Image* MakeImage(Transform* parent, float x, float y, float w, float h, Color c) {
    RectTransform* rt = MakeRect("Image", parent, {w, h});
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    auto* image = rt->GetGameObject()->AddComponent<Image>();
    image->SetColor(c);
    return image;
  }
  const FrameBuffer& Frame() {
    Step();
    return m_engine->GetFrameBuffer();
  }
};

TEST_F(ScreenPainterTest, KnownRectanglesPixelByPixelInDrawOrder) {
  // Created first but sorted over the other canvas.
  RectTransform* top = MakeCanvas("Top");
  top->GetGameObject()->GetComponent<Canvas>()->sortingOrder = 1;
  MakeImage(top, 20, 0, 10, 10, {0, 0, 1, 0.5f});  // blue, half alpha, over red's right half
  RectTransform* canvas = MakeCanvas("Bottom");
  MakeImage(canvas, 15, 0, 10, 10, {1, 0, 0, 1});  // red
  Image* parent = MakeImage(canvas, 0, 20, 8, 8, {0, 1, 0, 1});
  MakeImage(parent->GetTransform(), 4, 4, 2, 2, {1, 1, 1, 1});  // child: after (over) its parent
  Image* hidden = MakeImage(canvas, 30, 20, 5, 5, {1, 1, 1, 1});
  hidden->GetGameObject()->SetActive(false);
  Image* faded = MakeImage(canvas, 30, 10, 5, 5, {1, 1, 1, 1});
  faded->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0;
  Image* disabled = MakeImage(canvas, 0, 0, 5, 5, {1, 1, 1, 1});
  disabled->SetEnabled(false);

  const FrameBuffer& fb = Frame();
  ASSERT_EQ(fb.Width(), 40);
  ASSERT_EQ(fb.Height(), 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      Rgb want{};
      if (x >= 15 && x < 25 && y < 10) want = {255, 0, 0};
      if (x >= 20 && x < 30 && y < 10) want = {FrameBuffer::Mix(0, want.r, 128), 0, FrameBuffer::Mix(255, 0, 128)};
      if (x < 8 && y >= 20 && y < 28) want = {0, 255, 0};
      if (x >= 4 && x < 6 && y >= 24 && y < 26) want = {255, 255, 255};
      ASSERT_EQ(fb.GetPixel(x, y), want) << "pixel " << x << "," << y;
    }
  }

  // A change shows in the next frame's drawing.
  parent->SetColor({0, 0, 0, 1});
  EXPECT_EQ(Frame().GetPixel(0, 20), Rgb{});
}

TEST_F(ScreenPainterTest, SpriteTexturesStretchOverTheRectAfterApply) {
  auto tex = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32);
  tex->SetPixel(0, 0, {255, 0, 0, 255});
  tex->SetPixel(1, 0, {0, 255, 0, 255});
  tex->SetPixel(0, 1, {0, 0, 255, 255});
  tex->SetPixel(1, 1, {255, 255, 255, 0});  // transparent
  RectTransform* canvas = MakeCanvas();
  MakeImage(canvas, 0, 0, 40, 30, {0.5f, 0.5f, 0.5f, 1});  // grey backdrop
  Image* image = MakeImage(canvas, 10, 10, 4, 4, {1, 1, 1, 1});
  image->SetSprite(std::make_shared<Sprite>("quad", tex));
  EXPECT_EQ(image->GetSprite()->GetWidth(), 2);
  Rgb grey{128, 128, 128};
  // Not applied yet: the uploaded copy is transparent, so the backdrop shows.
  EXPECT_EQ(Frame().GetPixel(10, 10), grey);
  tex->Apply();
  const FrameBuffer& fb = Frame();
  for (int y = 10; y < 14; ++y) {
    for (int x = 10; x < 14; ++x) {
      bool right = x >= 12, upper = y >= 12;
      Rgb want = !upper ? (right ? Rgb{0, 255, 0} : Rgb{255, 0, 0}) : (right ? grey : Rgb{0, 0, 255});
      EXPECT_EQ(fb.GetPixel(x, y), want) << x << "," << y;
    }
  }
  // The tint multiplies the texture.
  image->SetColor({1, 0, 0, 1});
  EXPECT_EQ(Frame().GetPixel(12, 10), Rgb{});
}

TEST_F(ScreenPainterTest, TextIsDrawnAsGlyphsInItsCharacterBoxes) {
  Screen::SetResolution(200, 100);
  RectTransform* canvas = MakeCanvas();
  // Font size 50: an ASCII advance of 25, a line of 60; the box of "H" is x [0, 25), y [40, 100).
  RectTransform* rt = MakeRect("Label", canvas, {200, 100});
  auto* text = rt->GetGameObject()->AddComponent<Text>();
  text->SetFontSize(50);
  text->SetText("H\xe5\xad\x97");  // H and a wide character
  text->SetColor({1, 1, 0, 1});
  const FrameBuffer& fb = Frame();
  // The glyph's 5 x 7 dots fill x [2.5, 22.5), y [49, 91): dot (c, r) is centred at
  // (2.5 + 4 c + 2, 91 - 6 r - 3).
  const uint8_t* rows = GlyphBitmap(U'H');
  for (int r = 0; r < kGlyphRows; ++r) {
    for (int c = 0; c < kGlyphColumns; ++c) {
      bool ink = rows[r] & (0x10 >> c);
      Rgb px = fb.GetPixel(static_cast<int>(4.5f + 4 * c), static_cast<int>(88 - 6 * r));
      EXPECT_EQ(px, (ink ? Rgb{255, 255, 0} : Rgb{})) << "dot " << c << "," << r;
    }
  }
  // The wide character (advance 50, x [25, 75)) is a solid block inside its box.
  EXPECT_EQ(fb.GetPixel(50, 70), (Rgb{255, 255, 0}));
  EXPECT_EQ(fb.GetPixel(27, 70), Rgb{});  // the block's margin
  EXPECT_EQ(fb.GetPixel(100, 70), Rgb{});

  // Rich text uses each character's rendered vertex colour.
  text->SetEnabled(false);
  auto* rich = MakeRect("Rich", canvas, {200, 100})->GetGameObject()->AddComponent<RichText>();
  rich->SetFontSize(50);
  rich->SetText("<color=#FF0000>\xe5\xad\x97</color>\xe5\xad\x97");
  EXPECT_EQ(Frame().GetPixel(25, 70), (Rgb{255, 0, 0}));
  EXPECT_EQ(Frame().GetPixel(75, 70), (Rgb{255, 255, 255}));
  RichMeshInfo& mesh = rich->GetTextInfo().meshInfo[0];
  for (int v = 0; v < 4; ++v) mesh.colors32[v].a = 0;
  rich->UpdateVertexData();
  m_engine->GetScreenSurface().Invalidate();
  EXPECT_EQ(m_engine->GetFrameBuffer().GetPixel(25, 70), Rgb{});
}

TEST_F(ScreenPainterTest, WithoutUiTheScreenIsBlackAndTheRuntimesEndUninstallsThePainter) {
  EXPECT_FALSE(m_engine->GetScreenSurface().HasPainter());
  MakeCanvas();
  EXPECT_TRUE(m_engine->GetScreenSurface().HasPainter());
  EXPECT_EQ(Frame().GetPixel(0, 0), Rgb{});
}

}  // namespace
}  // namespace Platform
