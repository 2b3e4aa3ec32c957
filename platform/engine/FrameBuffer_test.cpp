// The screen framebuffer: blending and coverage, the once-a-frame drawing rule, textures reading it.
#include "platform/engine/FrameBuffer.h"

#include <gtest/gtest.h>

#include "platform/engine/Device.h"
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/Routine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Texture2D.h"

namespace Platform {
namespace {

using Testing::SteppedEngine;

TEST(FrameBufferTest, RectanglesCoverPixelsByTheirCentresAndBlend) {
  FrameBuffer fb(8, 4);
  // [1.5, 4.5) covers the pixels whose centres 1.5, 2.5 and 3.5 lie in it (x = 1..3), rows [0, 2) the first two.
  fb.BlendRect(1.5f, 0, 4.5f, 2, {200, 100, 0}, 255);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool inside = x >= 1 && x <= 3 && y < 2;
      EXPECT_EQ(fb.GetPixel(x, y), (inside ? Rgb{200, 100, 0} : Rgb{})) << x << "," << y;
    }
  }
  // Half coverage over that colour: (src + dst) / 2, rounded.
  fb.BlendRect(0, 0, 8, 4, {0, 0, 255}, 128);
  EXPECT_EQ(fb.GetPixel(2, 0), (Rgb{100, 50, 128}));
  EXPECT_EQ(fb.GetPixel(7, 3), (Rgb{0, 0, 128}));
  // Bottom row first in memory: pixel (2, 0) is bytes 6..8.
  EXPECT_EQ(fb.Pixels()[6], 100);
  // Outside, NaN and empty rectangles change nothing; clipping keeps writes inside.
  FrameBuffer before = fb;
  fb.BlendRect(-100, -100, 0.4f, 100, {9, 9, 9}, 255);
  fb.BlendRect(NAN, 0, 5, 5, {9, 9, 9}, 255);
  fb.BlendRect(3, 3, 3, 3, {9, 9, 9}, 255);
  EXPECT_EQ(fb.Pixels(), before.Pixels());
  fb.BlendRect(-1e30f, -1e30f, 1e30f, 1e30f, {1, 2, 3}, 255);
  EXPECT_EQ(fb.GetPixel(0, 0), (Rgb{1, 2, 3}));
  EXPECT_EQ(fb.GetPixel(7, 3), (Rgb{1, 2, 3}));
}

TEST(FrameBufferTest, MixIsExactAtTheEndsAndRoundsBetween) {
  for (int s : {0, 1, 127, 254, 255}) {
    for (int d : {0, 1, 128, 255}) {
      EXPECT_EQ(FrameBuffer::Mix(s, d, 255), s);
      EXPECT_EQ(FrameBuffer::Mix(s, d, 0), d);
      double exact = (s * 100 + d * 155) / 255.0;
      EXPECT_NEAR(FrameBuffer::Mix(s, d, 100), exact, 0.5 + 1e-9) << s << " " << d;
    }
  }
}

TEST(FrameBufferTest, DrawsOnDemandOnceAFrameFromTheEndOfFrameOn) {
  SteppedEngine se({.screenWidth = 4, .screenHeight = 2});
  Engine& e = *se.engine;
  Rgb colour{10, 20, 30};
  e.GetScreenSurface().SetPainter([&](FrameBuffer& fb) { fb.BlendRect(0, 0, 1, 1, colour, 255); });
  EXPECT_EQ(e.GetFrameBuffer().GetPixel(0, 0), colour);
  EXPECT_EQ(e.GetFrameBuffer().GetPixel(1, 0), Rgb{});
  int64_t draws = e.GetScreenSurface().DrawCount();
  e.GetFrameBuffer();
  EXPECT_EQ(e.GetScreenSurface().DrawCount(), draws) << "between frames the drawing is kept";

  // A read during a frame's update draws what is there then and keeps nothing; reads at the end of the
  // frame share one drawing.
  struct Reader : Behaviour {
    std::vector<Rgb> seen;
    int64_t drawsAtEnd = 0;
    void Update() override { seen.push_back(CurrentEngine().GetFrameBuffer().GetPixel(0, 0)); }
    void Start() override { StartCoroutine(AtEnd()); }
    Routine AtEnd() {
      co_await WaitForEndOfFrame();
      seen.push_back(CurrentEngine().GetFrameBuffer().GetPixel(0, 0));
      int64_t n = CurrentEngine().GetScreenSurface().DrawCount();
      CurrentEngine().GetFrameBuffer();
      drawsAtEnd = CurrentEngine().GetScreenSurface().DrawCount() - n;
    }
  };
  auto* reader = GameObject::Create("Reader")->AddComponent<Reader>();
  colour = {1, 1, 1};
  se.Step();
  ASSERT_EQ(reader->seen.size(), 2u);
  EXPECT_EQ(reader->seen[0], (Rgb{1, 1, 1}));
  EXPECT_EQ(reader->seen[1], (Rgb{1, 1, 1}));
  EXPECT_EQ(reader->drawsAtEnd, 0);

  // The buffer follows the screen's size.
  Screen::SetResolution(3, 5);
  EXPECT_EQ(e.GetFrameBuffer().Width(), 3);
  EXPECT_EQ(e.GetFrameBuffer().Height(), 5);
  EXPECT_EQ(e.GetFrameBuffer().Pixels().size(), 3u * 5 * 3);
}

TEST(Texture2DTest, ReadsTheScreenAndShowsChangesOnlyAfterApply) {
  SteppedEngine se({.screenWidth = 4, .screenHeight = 3});
  se.engine->GetScreenSurface().SetPainter([](FrameBuffer& fb) {
    for (int y = 0; y < fb.Height(); ++y)
      for (int x = 0; x < fb.Width(); ++x) fb.SetPixel(x, y, {uint8_t(x * 10), uint8_t(y * 10), 7});
  });
  Texture2D tex(4, 3, TextureFormat::RGB24, false);
  tex.ReadPixels(0, 0, 4, 3, 0, 0, false);
  EXPECT_EQ(tex.GetRawTextureData(), se.engine->GetFrameBuffer().Pixels());
  EXPECT_EQ(tex.UploadedPixel(3, 2), (Rgba{0, 0, 0, 255}));
  tex.Apply();
  EXPECT_EQ(tex.UploadedPixel(3, 2), (Rgba{30, 20, 7, 255}));

  // A source rectangle partly off screen and a destination offset: clipped on both sides.
  Texture2D small(2, 2, TextureFormat::RGBA32);
  small.ReadPixels(3, 1, 5, 5, 1, 0);
  EXPECT_EQ(small.GetPixel(1, 0), (Rgba{30, 10, 7, 255}));
  EXPECT_EQ(small.GetPixel(1, 1), (Rgba{30, 20, 7, 255}));
  EXPECT_EQ(small.GetPixel(0, 0), Rgba{});
  // The same for RGB, copied a row at a time, and a destination offset left of the texture.
  Texture2D rgb(2, 2, TextureFormat::RGB24);
  rgb.ReadPixels(3, 1, 5, 5, 1, 0);
  EXPECT_EQ(rgb.GetRawTextureData(), (std::vector<uint8_t>{0, 0, 0, 30, 10, 7, 0, 0, 0, 30, 20, 7}));
  rgb.ReadPixels(0, 0, 4, 3, -1, 0);
  EXPECT_EQ(rgb.GetRawTextureData(), (std::vector<uint8_t>{10, 0, 7, 20, 0, 7, 10, 10, 7, 20, 10, 7}));

  EXPECT_THROW(small.LoadRawTextureData(std::vector<uint8_t>(15)), std::invalid_argument);
  small.LoadRawTextureData(std::vector<uint8_t>(16, 9));
  EXPECT_EQ(small.GetPixel(0, 0), (Rgba{9, 9, 9, 9}));
}

}  // namespace
}  // namespace Platform
