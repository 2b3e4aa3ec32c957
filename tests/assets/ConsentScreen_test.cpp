// A capture of the consent scene shows its buttons and its agreement text where the scene puts them.
#include <gtest/gtest.h>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/engine/GameObject.h"
#include "platform/uikit/RectTransform.h"
#include "startup/StartupUi.h"

namespace {

using Platform::Rgb;

struct PixelBox {
  int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

PixelBox BoxOf(const char* path) {
  Platform::GameObject* go = Platform::GameObject::Find(path);
  EXPECT_NE(go, nullptr) << path;
  Platform::Vector3 c[4];
  dynamic_cast<Platform::RectTransform*>(go->GetTransform())->GetWorldCorners(c);
  return {static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x), static_cast<int>(c[2].y)};
}

TEST(ConsentScreenTest, CaptureShowsButtonsAndTextWhereTheyAre) {
  Platform::Testing::SteppedEngine se({.screenWidth = 1080, .screenHeight = 1920});
  Startup::BuildLogoScene();
  se.Step(1.0 / 60);
  const Platform::FrameBuffer& fb = se.engine->GetFrameBuffer();
  ASSERT_EQ(fb.Width(), 1080);
  ASSERT_EQ(fb.Height(), 1920);

  // The agreement panel (translucent black over the black screen) holds two white 360 x 120 buttons
  // 500 px below the centre, 220 px either side, and the white agreement text above them.
  PixelBox accept = BoxOf("RootCanvas/ProtocalPanel/BtnAccept");
  PixelBox cancel = BoxOf("RootCanvas/ProtocalPanel/BtnCancel");
  PixelBox text = BoxOf("RootCanvas/ProtocalPanel/TxtContent");
  EXPECT_EQ(accept.x0, 540 + 220 - 180);
  EXPECT_EQ(accept.y0, 960 - 500 - 60);
  EXPECT_EQ(cancel.x1, 540 - 220 + 180);

  int textInk = 0;
  for (int y = 0; y < fb.Height(); ++y) {
    for (int x = 0; x < fb.Width(); ++x) {
      Rgb p = fb.GetPixel(x, y);
      if (accept.Contains(x, y) || cancel.Contains(x, y)) {
        ASSERT_EQ(p, (Rgb{255, 255, 255})) << "button pixel " << x << "," << y;
      } else if (text.Contains(x, y)) {
        if (p == Rgb{255, 255, 255}) ++textInk;
        else ASSERT_EQ(p, Rgb{}) << "text pixel " << x << "," << y;
      } else {
        ASSERT_EQ(p, Rgb{}) << "background pixel " << x << "," << y;
      }
    }
  }
  EXPECT_GT(textInk, 1000) << "the agreement text's glyphs";
}

}  // namespace
