// The screen capture component: the end-of-frame capture written as PNG in the data folder.
#include "assets/util/ScreenShot.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "assets/util/QXObjectExtension.h"
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RectTransform.h"

namespace {

using namespace Platform;

// The RGB rows (bottom first) of a PNG written by EncodePng.
std::vector<uint8_t> DecodePng(const std::vector<uint8_t>& png, int& w, int& h) {
  // The first byte is widened to uint32_t because shifting it by 24 as a plain int could reach the
  // sign bit.
  auto be = [&](size_t at) { return (uint32_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
  // The header chunk comes first: 8 signature bytes, 4 of length and 4 of type put the width at
  // offset 16 and the height at 20.
  w = static_cast<int>(be(16)), h = static_cast<int>(be(20));
  std::vector<uint8_t> packed;
  for (size_t at = 8; at + 8 <= png.size();) {
    uint32_t len = be(at);
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT")
      packed.insert(packed.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
    // Length, type and CRC take 4 bytes each around the len data bytes, so this lands on the next
    // chunk.
    at += 12 + len;
  }
  // The expected size counts one filter byte per row, as EncodePng writes it.
  std::vector<uint8_t> raw((w * 3 + 1) * h);
  uLongf n = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &n, packed.data(), packed.size()), Z_OK);
  std::vector<uint8_t> rgb;
  // Undoes EncodePng's row reversal, so the result can be compared directly with the frame buffer.
  for (int y = h - 1; y >= 0; --y) {
    EXPECT_EQ(raw[y * (w * 3 + 1)], 0);
    rgb.insert(rgb.end(), raw.begin() + y * (w * 3 + 1) + 1, raw.begin() + (y + 1) * (w * 3 + 1));
  }
  return rgb;
}

TEST(ScreenShotTest, CapturesTheDrawnFrameAtItsEndAndSavesItAsPng) {
  Testing::ScratchDir dir;
  // Width and height differ, so swapped dimensions would fail the checks below.
  Testing::SteppedEngine se({.dataPath = dir.Path(), .screenWidth = 30, .screenHeight = 20});
  GameObject* canvas = CreateUIObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* box = CreateUIObject("Box", canvas->GetTransform());
  auto* rt = dynamic_cast<RectTransform*>(box->GetTransform());
  rt->SetSizeDelta({10, 4});
  box->AddComponent<Image>()->SetColor({1, 0, 0, 1});

  auto* shot = GameObject::Create("Shot")->AddComponent<ScreenShot>();
  std::vector<bool> results;
  shot->ScreenShotAndSave("shots/a.png", [&](bool ok) { results.push_back(ok); });
  // The refused name still has to reach its callback, so both requests report after the same step,
  // in the order they were made.
  shot->ScreenShotAndSave("../escape.png", [&](bool ok) { results.push_back(ok); });
  EXPECT_TRUE(results.empty()) << "the capture waits for the end of the frame";
  se.Step();
  ASSERT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "escape.png"));

  std::ifstream in(dir.Path() / "shots/a.png", std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(png.size(), 8u);
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = DecodePng(png, w, h);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 20);
  // Compares every pixel, so a wrong row order, stride or chunk layout in the encoder shows up
  // here.
  EXPECT_EQ(rgb, se.engine->GetFrameBuffer().Pixels());
  // The red 10 x 4 box centred on the screen: x 10..19, y 8..11.
  EXPECT_EQ(se.engine->GetFrameBuffer().GetPixel(10, 8), (Rgb{255, 0, 0}));
  // One pixel left of the box, whose left edge is at (30 - 10) / 2 = 10, the frame keeps the
  // default colour.
  EXPECT_EQ(se.engine->GetFrameBuffer().GetPixel(9, 8), Rgb{});
}

// Covers both paths: an active object is switched through its canvas group, an inactive one
// through SetActive.
TEST(QXObjectExtensionTest, FastShowAndHide) {
  Testing::SteppedEngine se;
  GameObject* go = CreateUIObject("Panel");
  QXObjectExtension::SetUIActiveFast(go, false);
  EXPECT_TRUE(go->ActiveSelf());
  auto* group = go->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);
  // The checks below reuse the pointer fetched after hiding, so showing must change that same
  // group and not add a second one.
  QXObjectExtension::SetUIActiveFast(go, true);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(QXObjectExtension::GetOrAddComponent<CanvasGroup>(go), group);

  GameObject* off = CreateUIObject("Off");
  off->SetActive(false);
  QXObjectExtension::SetUIActiveFast(off, true);
  EXPECT_TRUE(off->ActiveSelf());
  // No group was added, because the object was inactive when the call came.
  EXPECT_EQ(off->GetComponent<CanvasGroup>(), nullptr);
  EXPECT_THROW(QXObjectExtension::SetUIActiveFast(nullptr, true), std::invalid_argument);

  // The handle is made while the object is alive. After the destruction only the handle may be
  // asked, since the raw pointer is left dangling.
  Handle<Object> h(off);
  EXPECT_FALSE(QXObjectExtension::IsNull(h));
  Object::DestroyImmediate(off);
  EXPECT_TRUE(QXObjectExtension::IsNull(h));
  EXPECT_TRUE(QXObjectExtension::IsNull(Handle<Object>()));
}

}  // namespace
