/*
 * Checks the scale factor arithmetic on its own, then the root rect and the group queries on a
 * small object tree. The tree tests build rects under one canvas, and the rect test calls Step so
 * that a changed scaler or screen size reaches the canvas before it is read.
 */
#include "platform/uikit/Canvas.h"

#include "platform/engine/Device.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

TEST(CanvasScalerTest, ScaleFactorTable) {
  struct Case {
    CanvasScaler::ScaleMode mode;
    float match;
    float w, h;
    float scale;
  };
  const Case cases[] = {
      {CanvasScaler::ScaleMode::ConstantPixelSize, 0, 1080, 1920, 1.5f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 1440, 2560, 2},     // by width: 1440 / 720
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, 1, 1536, 2048, 1.6f},  // by height: 2048 / 1280
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.5f, 2880, 1280, 2},  // sqrt(4 * 1)
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 0, 1280, 1},        // no screen
  };
  for (const Case& c : cases) {
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    // Set for all rows, though just the constant mode returns it; the other rows would show 1.5 if
    // it leaked into their result.
    s.scaleFactor = 1.5f;
    s.referenceResolution = {720, 1280};
    s.matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor(c.w, c.h), c.scale) << c.w << "x" << c.h;
  }
}

class CanvasTest : public UiTest {};

TEST_F(CanvasTest, RootRectFollowsScreenAndScaler) {
  RectTransform* canvas = MakeCanvas();
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 1;
  Step();
  // Matching by height gives 1920 / 1280 = 1.5, and the width is then 1080 / 1.5 = 720 units.
  EXPECT_FLOAT_EQ(canvas->GetLocalScale().x, 1.5f);
  EXPECT_FLOAT_EQ(canvas->GetRect().height, 1280);
  EXPECT_FLOAT_EQ(canvas->GetRect().width, 720);
  RectTransform* full = MakeRect("Full", canvas, {0, 0});
  // Anchors stretched from corner to corner with no size of its own make this rect copy the
  // canvas's, so its far world corner must land on the screen's size in pixels.
  full->SetAnchorMin({0, 0});
  full->SetAnchorMax({1, 1});
  Screen::SetResolution(1536, 2048);
  Step();
  EXPECT_FLOAT_EQ(canvas->GetLocalScale().x, 1.6f);
  EXPECT_FLOAT_EQ(full->GetRect().width, 960);  // 1536 / 1.6
  Vector3 corners[4];
  full->GetWorldCorners(corners);
  EXPECT_NEAR(corners[2].x, 1536, 1e-3);
  EXPECT_NEAR(corners[2].y, 2048, 1e-3);
}

TEST_F(CanvasTest, CanvasGroupsCombineUpToOneThatIgnoresItsParents) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas, {100, 100});
  RectTransform* inner = MakeRect("Inner", panel, {50, 50});
  RectTransform* leaf = MakeRect("Leaf", inner, {10, 10});
  auto* outer = panel->GetGameObject()->AddComponent<CanvasGroup>();
  outer->alpha = 0.5f;
  outer->interactable = false;
  auto* mid = inner->GetGameObject()->AddComponent<CanvasGroup>();
  mid->alpha = 0.5f;
  GameObject* go = leaf->GetGameObject();
  // Both groups count: 0.5 * 0.5. The outer one alone refuses interaction.
  EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(go), 0.25f);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(go));
  EXPECT_TRUE(CanvasGroup::AllowsRaycasts(go));
  mid->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(go), 0.5f);
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(go));
  // A disabled group is skipped together with its ignore flag, so the walk reaches the outer group
  // again and its refusal returns.
  mid->SetEnabled(false);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(go));
}

}  // namespace
