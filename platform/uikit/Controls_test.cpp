/*
 * Drives buttons, toggles and sliders through injected pointer events and direct calls, and checks
 * which change events come out. Pointer positions are screen pixels, with the centre at (540,
 * 960), and injected input is followed by Step before its result is checked. The slider tests
 * share a fixture that records reported values in order, so a repeated or missing event shows up
 * as a different list.
 */
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

class ControlsTest : public UiTest {
 protected:
  // A 400 x 40 slider centred on the screen (x 340 to 740), its fill area stretched over it, and the
  // values it reports.
  Slider* MakeSlider() {
    RectTransform* rt = MakeRect("Slider", MakeCanvas(), {400, 40});
    rt->GetGameObject()->AddComponent<Image>();
    RectTransform* area = MakeRect("Fill Area", rt, {0, 0});
    area->SetAnchorMin({0, 0});
    area->SetAnchorMax({1, 1});
    // The fill has no size of its own; the slider moves its anchors, so its width is a share of
    // the 400 wide area.
    RectTransform* fill = MakeRect("Fill", area, {0, 0});
    auto* slider = rt->GetGameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->onValueChanged.Add([this](float v) { m_changes.push_back(v); });
    return slider;
  }
  std::vector<float> m_changes;
};

TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractable) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Button", canvas, {200, 80});
  rt->GetGameObject()->AddComponent<Image>();
  auto* button = rt->GetGameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Step();
  EventSystem* events = EventSystem::Current();
  events->InjectClick({540, 960});
  events->InjectClick({540, 960}, 0, PointerButton::Right);  // not the left button
  Step();
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  events->InjectClick({540, 960});
  Step();
  EXPECT_EQ(clicks, 1);
  // The button itself is made interactable again, so the group on the canvas is what must stop
  // both the click and the direct press.
  button->SetInteractable(true);
  canvas->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false;
  events->InjectClick({540, 960});
  button->Press();
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ToggleGroupRaisesChangesOnlyOnRealChanges) {
  RectTransform* canvas = MakeCanvas();
  auto* group = MakeRect("Group", canvas, {300, 100})->GetGameObject()->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    // The centres fall at x 440, 540 and 640, so a click at 540 hits toggle 1, which spans 490 to
    // 590.
    RectTransform* rt = MakeRect("T" + std::to_string(i), canvas, {100, 100}, {100.0f * i - 100, 0});
    rt->GetGameObject()->AddComponent<Image>();
    auto* t = rt->GetGameObject()->AddComponent<Toggle>();
    t->SetGroup(group);
    t->onValueChanged.Add([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "on" : "off")); });
    toggles.push_back(t);
  }
  Step();  // the group's start turns the first one on
  EXPECT_EQ(log, (std::vector<std::string>{"0on"}));
  log.clear();
  EventSystem::Current()->InjectClick({540, 960});  // toggle 1
  Step();
  // The toggle that loses its state reports before the one that gains it.
  EXPECT_EQ(log, (std::vector<std::string>{"0off", "1on"}));
  log.clear();
  EventSystem::Current()->InjectClick({540, 960});  // already on, no switching off
  // Setting the state it already has must stay silent, like the click before it.
  toggles[1]->SetIsOn(true);
  Step();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(toggles[1]->GetIsOn());
  group->allowSwitchOff = true;
  toggles[1]->SetIsOn(false);
  EXPECT_EQ(log, (std::vector<std::string>{"1off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
  // The log still holds the single entry from switching toggle 1 off, yet the group must see
  // toggle 2 as on.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

TEST_F(ControlsTest, SliderClampsRoundsAndRaisesOnlyRealChanges) {
  Slider* slider = MakeSlider();
  EXPECT_EQ(slider->GetMinValue(), 0.0f);
  EXPECT_EQ(slider->GetMaxValue(), 1.0f);
  EXPECT_EQ(slider->GetValue(), 0.0f);
  slider->SetValue(1.5f);
  slider->SetValue(1.0f);  // no change
  slider->SetValue(-2.0f);
  slider->SetValue(std::nanf(""));  // counts as the minimum: no change
  // 1.5 is clamped to 1 and -2 to 0; the other two calls land on the value already held and add
  // nothing.
  EXPECT_EQ(m_changes, (std::vector<float>{1.0f, 0.0f}));
  slider->SetValueWithoutNotify(0.4f);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.4f);
  EXPECT_FLOAT_EQ(slider->GetFillRect()->GetAnchorMax().x, 0.4f);
  EXPECT_EQ(slider->GetFillRect()->GetAnchorMin(), (Vector2{0, 0}));
  // The right anchor follows the normalized value: 0.4 of 400 is 160.
  EXPECT_FLOAT_EQ(slider->GetFillRect()->GetRect().width, 160.0f);
  EXPECT_EQ(m_changes.size(), 2u);

  m_changes.clear();
  slider->SetMaxValue(10);  // the value stays, its place in the range moves
  // 0.4 / 10 = 0.04; the value itself did not change, so no event is expected for the new maximum.
  EXPECT_FLOAT_EQ(slider->GetNormalizedValue(), 0.04f);
  slider->SetWholeNumbers(true);  // 0.4 rounds to 0
  slider->SetValue(3.4f);
  slider->SetValue(3.6f);
  slider->SetValue(4.2f);  // still 4
  slider->SetMaxValue(2);  // the value follows the range
  // Rounding gives 0, then 3 and 4; 4.2 rounds to the 4 already held, and the new maximum pulls
  // the value down to 2.
  EXPECT_EQ(m_changes, (std::vector<float>{0.0f, 3.0f, 4.0f, 2.0f}));
  EXPECT_FLOAT_EQ(slider->GetFillRect()->GetAnchorMax().x, 1.0f);

  struct Case {
    float min, max;
    bool whole;
    float in, out;
  };
  // The first two rows have a minimum above the maximum and still clamp to 0..5. In 0..0.5 the one
  // whole number is 0, while 0.2..0.8 holds none, so 0.7 stays as it is.
  for (const Case& c : {Case{5, 0, false, 7, 5}, Case{5, 0, false, -1, 0}, Case{0, 0.5f, true, 0.5f, 0},
                        Case{0.2f, 0.8f, true, 0.7f, 0.7f}, Case{-3, 3, true, -2.5f, -3}}) {
    // Rounding is off while the limits change, so fractional limits are not met by the previous
    // row's whole number setting.
    slider->SetWholeNumbers(false);
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.out) << c.min << ".." << c.max << " " << c.in;
  }
}

TEST_F(ControlsTest, SliderFollowsAPressAndDragOnItsArea) {
  Slider* slider = MakeSlider();
  Step();
  EventSystem* events = EventSystem::Current();
  events->InjectPointerDown({440, 960});
  events->InjectPointerMove({444, 960});  // under the drag threshold: a slider drags at once
  events->InjectPointerMove({900, 950});  // past the right end
  events->InjectPointerUp({900, 950});
  Step();
  // The area starts at x 340 and is 400 wide: 100 / 400 = 0.25, 104 / 400 = 0.26, and 900 lies
  // past the end, so it gives 1.
  EXPECT_EQ(m_changes, (std::vector<float>{0.25f, 0.26f, 1.0f}));
  EXPECT_FLOAT_EQ(slider->GetFillRect()->GetRect().width, 400.0f);

  m_changes.clear();
  slider->SetMaxValue(4);
  // The value 1 is whole and within the new range, so the list stays empty until the click.
  slider->SetWholeNumbers(true);  // 1 of 0..4
  events->InjectClick({600, 960});
  Step();
  // (600 - 340) / 400 = 0.65, which is 2.6 of 4 and rounds to 3.
  EXPECT_EQ(m_changes, (std::vector<float>{3.0f}));
  events->InjectClick({340, 960}, 0, PointerButton::Right);
  slider->SetInteractable(false);
  events->InjectClick({340, 960});
  Step();
  // A click at x 340 is the left end and would set 0 if it were accepted.
  EXPECT_EQ(slider->GetValue(), 3.0f);
}

}  // namespace
