// Screen adaptation for a table of resolutions, and the circle layout's positions in each mode.
#include <cmath>

#include "platform/engine/Device.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/testing/UiTestSupport.h"
#include "ui/CanvasAdapt.h"
#include "ui/CircleLayoutGroup.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// A root canvas scaled to a 720 x 1280 design with a stretched "Panel", a stretched child named
// otherwise ("Backdrop") and a centred "Badge"; its CanvasAdapt counts the callbacks.
class CanvasAdaptTest : public UiTest {
 protected:
  // The canvas stays inactive until every field and the callback are set, so the first adaptation
  // already sees the scaler, the children and the counter.
  void Build(Vector2 design = {720, 1280}) {
    canvas = CreateUIObject("RootCanvas");
    canvas->SetActive(false);  // fields first, then the creation steps
    canvas->AddComponent<Canvas>();
    scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = design;
    for (const char* name : {"Panel", "Backdrop"}) {
      RectTransform* r = MakeRect(name, canvas->GetTransform(), {0, 0});
      r->SetAnchorMin({0, 0});
      r->SetAnchorMax({1, 1});
      stretched.push_back(r);
    }
    badge = MakeRect("Badge", canvas->GetTransform(), {100, 100});
    adapt = canvas->AddComponent<CanvasAdapt>();
    adapt->AdaptCallback = [this] { ++callbacks; };
    canvas->SetActive(true);
  }
  std::vector<RectTransform*> Bars() const {
    std::vector<RectTransform*> out;
    // A handle whose bar has been destroyed yields null and is skipped, so the result counts live
    // bars only.
    for (auto& h : adapt->m_MaskImgRects)
      if (RectTransform* r = h.Get()) out.push_back(r);
    return out;
  }

  GameObject* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  CanvasAdapt* adapt = nullptr;
  std::vector<RectTransform*> stretched;
  RectTransform* badge = nullptr;
  int callbacks = 0;
};

TEST_F(CanvasAdaptTest, WideScreensGetSideBarsAndTallOnesATopBar) {
  Build();
  EXPECT_EQ(callbacks, 1) << "the first adaptation runs at creation";
  EXPECT_EQ(scaler->matchWidthOrHeight, 0);
  EXPECT_TRUE(Bars().empty());
  struct Case {
    int w, h;
    float match;
    // In canvas units, all positive inwards.
    float left, right, top;  // the stretched children's insets
    size_t bars;
  };
  // The rows run in turn on one canvas, so each also shows that the insets and bars of the row
  // before are undone. Neighbouring aspects must differ by more than 0.01, or the adaptation is
  // skipped and callbacks stays 0; the closest pair is 0.6 and 0.5625.
  const Case cases[] = {
      {1536, 2048, 1, 120, 120, 0, 2},  // (1280 / 2048 x 1536 - 720) / 2 = 120
      {1080, 2400, 0, 0, 0, 0, 0},      // h / w = 2.22: neither
      {1080, 2808, 0, 0, 0, 72, 1},     // (2808 - 2.5 x 1080) / (1080 / 720) = 72
      {1200, 2000, 1, 24, 24, 0, 2},    // exactly 0.6 counts as wide
      {1080, 1920, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    callbacks = 0;
    Screen::SetResolution(c.w, c.h);
    Step();
    EXPECT_EQ(callbacks, 1);
    // Match 1 scales by height: 2048 / 1280 = 1.6 makes the canvas 1536 / 1.6 = 960 units wide,
    // 240 more than the design, hence 120 a side. Match 0 scales by width: 1080 / 720 = 1.5 makes
    // 2808 pixels 1872 units, 72 above the limit of 2.5 x 720 = 1800.
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    for (RectTransform* r : stretched) {
      EXPECT_NEAR(r->GetOffsetMin().x, c.left, 1e-3);
      // offsetMax is measured from the upper right anchor, so an inset there is negative and has
      // to be negated.
      EXPECT_NEAR(-r->GetOffsetMax().x, c.right, 1e-3);
      EXPECT_NEAR(-r->GetOffsetMax().y, c.top, 1e-3);
      EXPECT_EQ(r->GetOffsetMin().y, 0);
    }
    EXPECT_EQ(badge->GetAnchorMin(), Vector2(0.5f, 0.5f)) << "a centred child is left alone";
    EXPECT_EQ(badge->GetOffsetMin(), Vector2(-50, -50));
    std::vector<RectTransform*> bars = Bars();
    // This has to be a fatal check, because bars[0] and bars[1] are indexed below.
    ASSERT_EQ(bars.size(), c.bars) << "the old bars went first";
    for (RectTransform* bar : bars) {
      EXPECT_EQ(bar->GetGameObject()->GetName(), "Image");
      Image* image = bar->GetGameObject()->GetComponent<Image>();
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->GetColor(), Color::Black());
      EXPECT_TRUE(image->raycastTarget);
    }
    if (c.bars == 2) {
      // The order in the list is left, then right: the first bar is anchored to the left edge, the
      // second has its pivot on its right side.
      EXPECT_NEAR(bars[0]->GetRect().width, c.left, 1e-3);
      EXPECT_EQ(bars[0]->GetAnchorMax(), Vector2(0, 1));
      EXPECT_EQ(bars[1]->GetPivot(), Vector2(1, 0.5f));
    }
    if (c.bars == 1) {
      EXPECT_NEAR(bars[0]->GetRect().height, c.top, 1e-3);
      // Both anchors at height 1 tie the bar to the top edge.
      EXPECT_EQ(bars[0]->GetAnchorMin(), Vector2(0, 1));
    }
  }
  // The bars live under one "Mask", the canvas's last child, covering it exactly and left alone itself.
  RectTransform* mask = adapt->m_MaskRoot.Get();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetGameObject()->GetName(), "Mask");
  EXPECT_EQ(mask->GetSiblingIndex(), canvas->GetTransform()->GetChildCount() - 1);
  EXPECT_EQ(mask->GetOffsetMin(), Vector2(0, 0));
  EXPECT_EQ(mask->GetOffsetMax(), Vector2(0, 0));
  // A change of the aspect by 0.01 or less changes nothing.
  Screen::SetResolution(1536, 2048);
  Step();
  // Cleared only after the move to 0.75, so that the count covers just the step from 0.75 to
  // 0.7568, a difference of 0.0068.
  callbacks = 0;
  Screen::SetResolution(1550, 2048);  // 0.7568 against 0.75
  Step();
  EXPECT_EQ(callbacks, 0);
  // Adapting to 1550 pixels would have given (1280 / 2048 x 1550 - 720) / 2 = 124.375, so 120
  // proves that the old insets stand.
  EXPECT_NEAR(stretched[0]->GetOffsetMin().x, 120, 1e-3);
}

TEST_F(CanvasAdaptTest, ASideOfZeroOrLessMakesNoBarsButKeepsTheHeightMatch) {
  Build({720, 1080});  // a design of 0.667: a 0.6 screen is narrower than it
  Screen::SetResolution(1200, 2000);  // side = (1080 / 2000 x 1200 - 720) / 2 = -36
  Step();
  // The match follows from the screen's own aspect of 0.6, whatever the sign of the side.
  EXPECT_EQ(scaler->matchWidthOrHeight, 1);
  EXPECT_TRUE(Bars().empty());
  // An inset of -36 would push the children out past the canvas edges; they keep 0 instead.
  EXPECT_EQ(stretched[0]->GetOffsetMin().x, 0);
}

TEST_F(CanvasAdaptTest, WithoutAScalerOrOnAZeroSizedScreenNothingHappens) {
  GameObject* bare = CreateUIObject("Bare");
  bare->AddComponent<Canvas>();
  auto* lonely = bare->AddComponent<CanvasAdapt>();
  int calls = 0;
  lonely->AdaptCallback = [&] { ++calls; };
  // With a scaler this screen would get two side bars, as in the first test, so the silence comes
  // from the missing scaler.
  Screen::SetResolution(1536, 2048);
  Step();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(lonely->m_Scaler.IsAlive());

  // The old engine is torn down before its successor is built, and bare and lonely must not be
  // used after this.
  m_engine.reset();
  EngineOptions options;
  options.clock = m_clock;
  options.screenWidth = 1080;
  // The rate is width over height, which cannot be formed with a height of 0.
  options.screenHeight = 0;
  m_engine = std::make_unique<Engine>(options);
  Build();
  EXPECT_EQ(callbacks, 0) << "a zero-sized screen is skipped";
  EXPECT_EQ(adapt->m_AdaptScreenRate, 0);
}

TEST_F(CanvasAdaptTest, AScreenChangeFromTheCallbackIsAdaptedAfterTheAdaptationNotInsideIt) {
  Build();
  int depth = 0, deepest = 0;
  adapt->AdaptCallback = [&] {
    ++callbacks;
    // depth is the number of callbacks running at this moment; a nested adaptation would raise
    // deepest to 2.
    deepest = std::max(deepest, ++depth);
    // The width check lets only the first callback change the screen, so the second one ends the
    // chain.
    if (Screen::Width() == 1536) Screen::SetResolution(1080, 2808);
    --depth;
  };
  callbacks = 0;
  Screen::SetResolution(1536, 2048);
  // No Step comes before these checks: both adaptations, for 0.75 and then for 1080 / 2808, have
  // run by the time SetResolution returns.
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(Bars().size(), 1u) << "the tall screen's top bar";
  EXPECT_NEAR(adapt->m_AdaptScreenRate, 1080.0f / 2808, 1e-6);
}

// Lays out children on a circle of radius 100 and compares their positions with angles in radians,
// measured from the positive x axis with y pointing up.
class CircleLayoutTest : public UiTest {
 protected:
  // A 400 x 400 group centred on the screen with `n` 20 x 30 children.
  CircleLayoutGroup* Build(int n) {
    RectTransform* group = MakeRect("Circle", MakeCanvas(), {400, 400});
    for (int i = 0; i < n; ++i) kids.push_back(MakeRect("C" + std::to_string(i), group, {20, 30}));
    auto* circle = group->GetGameObject()->AddComponent<CircleLayoutGroup>();
    circle->radius = 100;
    return circle;
  }
  // Comparing positions instead of angles makes 360 and 0 degrees equal. The 100 is the radius set
  // by Build, so this helper does not fit a test that has changed it.
  void ExpectAngles(const std::vector<float>& radians) {
    // A fatal check leaves only this helper, not the calling test; it keeps radians[i] within
    // range.
    ASSERT_EQ(radians.size(), kids.size());
    for (size_t i = 0; i < kids.size(); ++i) {
      Vector2 p = kids[i]->GetAnchoredPosition();
      EXPECT_NEAR(p.x, 100 * std::cos(radians[i]), 1e-3) << "child " << i;
      EXPECT_NEAR(p.y, 100 * std::sin(radians[i]), 1e-3) << "child " << i;
    }
  }
  static float Deg(float d) { return d * 3.14159265f / 180; }
  std::vector<RectTransform*> kids;
};

TEST_F(CircleLayoutTest, AnEvenSpreadStartsAtTheInitialAngle) {
  CircleLayoutGroup* circle = Build(4);
  circle->initAngle = 90;
  Step();
  // Four children are 360 / 4 = 90 degrees apart, the first at initAngle.
  ExpectAngles({Deg(90), Deg(180), Deg(270), Deg(360)});
  EXPECT_EQ(kids[1]->GetPivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(kids[1]->GetAnchorMin(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(kids[1]->GetRect().size(), Vector2(20, 30)) << "size kept";
  // The preferred size is the box around the children: centres reach 100 to each side, plus half a
  // child at both ends, so 110 + 110 across and 115 + 115 up and down.
  EXPECT_NEAR(circle->GetPreferredWidth(), 200 + 20, 1e-3);
  EXPECT_NEAR(circle->GetPreferredHeight(), 200 + 30, 1e-3);
  EXPECT_EQ(circle->GetMinWidth(), 100);
  EXPECT_EQ(circle->GetFlexibleHeight(), 0);
  kids[0]->SetLocalScale({2, 2, 1});
  circle->SetLayoutHorizontal();
  EXPECT_NEAR(circle->GetPreferredHeight(), 245, 1e-3) << "the top child is scaled: 100 + 30 x 2 / 2 down to -115";
  // The scaled top child spans only -20 to 20 across, inside the -110 to 110 of the side children,
  // so the width is unchanged.
  EXPECT_NEAR(circle->GetPreferredWidth(), 220, 1e-3);
  using P = DrivenTransformProperties;
  auto driven = DrivenRectTransformTracker::GetDrivenProperties(kids[2]);
  // Size is not among the driven properties; it stays the child's own.
  EXPECT_EQ(driven, P::AnchoredPosition | P::Anchors | P::Pivot);
}

TEST_F(CircleLayoutTest, SectorsFollowTheirOptions) {
  struct Case {
    bool clockwise, alignCenter, keepRadLen;
    std::vector<float> angles;
  };
  // sectorClockwise makes the angles grow from the start, otherwise they fall. Three children over
  // 90 degrees stand 90 / 2 = 45 apart from edge to edge; centred, they stand 90 / 4 = 22.5 apart
  // with the same gap at both ends. keepRadLen replaces that step by arc length over radius.
  const Case cases[] = {
      {true, false, false, {0, Deg(45), Deg(90)}},
      {true, true, false, {Deg(22.5f), Deg(45), Deg(67.5f)}},
      {false, false, false, {0, Deg(-45), Deg(-90)}},
      {false, true, false, {Deg(-22.5f), Deg(-45), Deg(-67.5f)}},
      {true, true, true, {Deg(45) - 0.5f, Deg(45), Deg(45) + 0.5f}},  // 50 / 100: 0.5 rad apart
      {true, false, true, {0, 0.5f, 1}},
  };
  CircleLayoutGroup* circle = Build(3);
  circle->mode = CircleLayoutGroup::LayoutMode::Sector;
  circle->sectorAngle = 90;
  circle->keepRadLenVal = 50;
  Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.clockwise << c.alignCenter << c.keepRadLen);
    circle->sectorClockwise = c.clockwise;
    circle->sectorAlignCenter = c.alignCenter;
    circle->keepRadLen = c.keepRadLen;
    circle->SetLayoutVertical();  // a layout step runs the radial layout at once
    ExpectAngles(c.angles);
  }
}

// A lone child in a sector has no gaps to share the angle among, so dividing by the count less one
// would divide by zero; it belongs at initAngle.
TEST_F(CircleLayoutTest, EdgeCasesPlaceSafely) {
  CircleLayoutGroup* circle = Build(1);
  circle->mode = CircleLayoutGroup::LayoutMode::Sector;
  circle->initAngle = 30;
  circle->sectorAngle = 90;
  Step();
  ExpectAngles({Deg(30)}) ;  // one child, neither option: step 0
  // A fixed arc on a circle of radius 0 has step 0, not a division by zero.
  circle->keepRadLen = true;
  circle->keepRadLenVal = 50;
  circle->radius = 0;
  circle->SetLayoutHorizontal();
  Vector2 p = kids[0]->GetAnchoredPosition();
  // In float arithmetic 50 / 0 is infinity, and infinity times the index 0 is NaN, which would end
  // up in the position.
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_EQ(p, Vector2(0, 0));
  // All children inactive: nothing is laid out; no children at all: the tracker is cleared.
  circle->radius = 100;
  circle->keepRadLen = false;
  kids[0]->GetGameObject()->SetActive(false);
  circle->CalculateLayoutInputHorizontal();
  // The child still has the position from radius 0; a layout with radius 100 would have moved it
  // off the centre.
  EXPECT_EQ(kids[0]->GetAnchoredPosition(), Vector2(0, 0));
  kids[0]->GetGameObject()->SetActive(true);
  // Lists the child again, so that the layout below meets an entry whose object has been
  // destroyed.
  circle->CalculateLayoutInputHorizontal();
  // kids[0] must not be used from here on.
  Object::DestroyImmediate(kids[0]->GetGameObject());
  circle->SetLayoutHorizontal();  // the list still named the child: it is dropped, not touched
  EXPECT_EQ(circle->Tracker().Count(), 0u);
  circle->mode = static_cast<CircleLayoutGroup::LayoutMode>(5);
  circle->SetLayoutHorizontal();  // an unknown mode does nothing
}

}  // namespace
