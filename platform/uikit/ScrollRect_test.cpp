#include "platform/uikit/ScrollRect.h"

#include <cmath>

#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

class ScrollRectTest : public UiTest {
 protected:
  // A 400 x 400 view centred on the screen (x 340..740, y 760..1160) over a 1200 high content anchored
  // to its top edge and stretched across: the content rests at the top (anchored y 0), scrolls to 800.
  void SetUp() override {
    UiTest::SetUp();
    RectTransform* view = MakeRect("Scroll", MakeCanvas(), {400, 400});
    view->GetGameObject()->AddComponent<Image>();
    content = MakeRect("Content", view, {0, 1200});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->horizontal = false;
    scroll->onValueChanged.Add([this](Vector2 p) { changes.push_back(p); });
    events = EventSystem::Current();
    Step();
    changes.clear();
  }
  float Y() const { return content->GetAnchoredPosition().y; }

  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  EventSystem* events = nullptr;
  std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, ADragMovesTheContentByThePointerMovementAfterTheThreshold) {
  events->InjectPointerDown({540, 960});
  events->InjectPointerMove({540, 965});  // below the 10 pixel threshold: no drag yet
  Step();
  EXPECT_FALSE(scroll->IsDragging());
  events->InjectPointerMove({540, 975});  // the drag begins here
  events->InjectPointerMove({540, 1100});
  Step();
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_FLOAT_EQ(Y(), 125);
  ASSERT_EQ(changes.size(), 1u) << "one value change per frame";
  EXPECT_FLOAT_EQ(changes[0].y, 1 - 125.0f / 800);
  // Scripts may drive the handlers themselves with a record of their own.
  PointerEventData data;
  data.position = {540, 1100};
  data.button = PointerButton::Right;
  scroll->OnDrag(data);
  EXPECT_FLOAT_EQ(Y(), 125) << "only the left button drags";
}

TEST_F(ScrollRectTest, PastAnEndTheElasticRectResistsThenSpringsBackWithoutOvershoot) {
  struct Case {
    ScrollRect::MovementType type;
    float pointerY;  // pulled down from 975 (content above its rest at the top)
    float shown;     // content y while held
  };
  // Pull 200 below the top on a 400 view: (1 - 1 / (200 * 0.55 / 400 + 1)) * 400 = 86.2745 shows.
  const Case cases[] = {{ScrollRect::MovementType::Elastic, 775, -86.27451f},
                        {ScrollRect::MovementType::Clamped, 775, 0},
                        {ScrollRect::MovementType::Unrestricted, 775, -200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    content->SetAnchoredPosition({0, 0});
    scroll->StopMovement();
    scroll->movementType = c.type;
    events->InjectPointerDown({540, 960});
    events->InjectPointerMove({540, 975});
    events->InjectPointerMove({540, c.pointerY});
    Step();
    EXPECT_NEAR(Y(), c.shown, 1e-3);
    for (int frame = 0; frame < 60; ++frame) Step();  // held still: the drag's velocity dies down
    EXPECT_NEAR(Y(), c.shown, 1e-3);
    events->InjectPointerUp({540, c.pointerY});
    float previous = Y();
    for (int frame = 0; frame < 120; ++frame) {
      Step();
      if (c.type == ScrollRect::MovementType::Elastic) {
        EXPECT_GE(Y(), previous) << "frame " << frame;
        EXPECT_LE(Y(), 0) << "never past the end";
      }
      previous = Y();
    }
    if (c.type != ScrollRect::MovementType::Unrestricted) {
      // The spring stops below 1 unit/s; the last hundredths creep in frame by frame.
      EXPECT_NEAR(Y(), 0, 0.01);
      EXPECT_EQ(scroll->GetVelocity(), Vector2(0, 0));
    }
  }
}

TEST_F(ScrollRectTest, InertiaDeceleratesByTheRatePerSecondAndStopsBelowOneUnit) {
  scroll->SetVelocity({0, 1000});
  m_engine->StepFrame(0.1);
  // 1000 * 0.135^0.1 = 818.5 units/s, applied for 0.1 s.
  float v = 1000 * std::pow(0.135f, 0.1f);
  EXPECT_NEAR(scroll->GetVelocity().y, v, 1e-2);
  EXPECT_NEAR(Y(), v * 0.1f, 1e-3);
  scroll->SetVelocity({0, 1.05f});
  m_engine->StepFrame(0.1);
  EXPECT_EQ(scroll->GetVelocity().y, 0) << "1.05 * 0.135^0.1 is below 1";
  scroll->inertia = false;
  scroll->SetVelocity({0, 500});
  Step();
  EXPECT_EQ(scroll->GetVelocity().y, 0);

  // A fling: the velocity follows the drag, and the content glides on after the release.
  scroll->inertia = true;
  content->SetAnchoredPosition({0, 0});
  Step();
  events->InjectPointerDown({540, 900});
  events->InjectPointerMove({540, 920});
  Step();
  for (int i = 1; i <= 5; ++i) {
    events->InjectPointerMove({540, 920.0f + 20 * i});
    Step();
  }
  EXPECT_GT(scroll->GetVelocity().y, 100);
  events->InjectPointerUp({540, 1020});
  Step();
  float released = Y();
  Step();
  EXPECT_GT(Y(), released);
  scroll->StopMovement();
  EXPECT_EQ(scroll->GetVelocity(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, NormalizedPositionsMapTheScrollRangeAndASmallContentReadsZero) {
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1) << "at the top";
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(Y(), 800);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(Y(), 600);
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0.25f);
  // Across, the content fits the view: 0, and setting it moves nothing.
  EXPECT_EQ(scroll->GetHorizontalNormalizedPosition(), 0);
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_EQ(content->GetAnchoredPosition().x, 0);
  // A content shorter than the view rests at the edge its pivot names and reads 0 (or 1 above it).
  content->SetSizeDelta({0, 300});
  content->SetAnchoredPosition({0, 0});
  EXPECT_EQ(scroll->GetVerticalNormalizedPosition(), 0);
  content->SetAnchoredPosition({0, -50});
  EXPECT_EQ(scroll->GetVerticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, TheWheelScrollsBySensitivityAndValueChangesComeOncePerMovingFrame) {
  scroll->scrollSensitivity = 30;
  events->InjectScroll({540, 960}, {0, -2});  // wheel down: later content comes up
  Step();
  EXPECT_FLOAT_EQ(Y(), 60);
  events->InjectScroll({540, 960}, {3, 0});  // a vertical-only rect takes the larger delta
  Step();
  EXPECT_FLOAT_EQ(Y(), 150);
  events->InjectScroll({100, 100}, {0, -2});  // outside the view: nothing
  Step();
  EXPECT_FLOAT_EQ(Y(), 150);
  scroll->movementType = ScrollRect::MovementType::Clamped;
  events->InjectScroll({540, 960}, {0, -100});
  Step();
  EXPECT_FLOAT_EQ(Y(), 800) << "clamped at the bottom end";
  size_t seen = changes.size();
  Step();
  Step();
  EXPECT_EQ(changes.size(), seen) << "no change, no event";
  scroll->SetVelocity({0, 40});
  scroll->SetEnabled(false);
  EXPECT_EQ(scroll->GetVelocity(), Vector2(0, 0)) << "disabling stops the movement";
}

}  // namespace
