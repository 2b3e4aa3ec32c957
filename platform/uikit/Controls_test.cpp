#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

class ControlsTest : public UiTest {};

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
  EXPECT_EQ(log, (std::vector<std::string>{"0off", "1on"}));
  log.clear();
  EventSystem::Current()->InjectClick({540, 960});  // already on, no switching off
  toggles[1]->SetIsOn(true);
  Step();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(toggles[1]->GetIsOn());
  group->allowSwitchOff = true;
  toggles[1]->SetIsOn(false);
  EXPECT_EQ(log, (std::vector<std::string>{"1off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));
}

}  // namespace
