// Resource events reported to the relay when objects are created or shown, and the click trigger.
#include "ui/ResourceConfig.h"

#include <gtest/gtest.h>

#include "platform/uikit/Canvas.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

class ResourceConfigTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // The subscribers capture this fixture, while the relay lives as long as the process. They have
  // to go before the fixture does, or a report in a later test would call into a destroyed object.
  void TearDown() override {
    ResourceConfigManager::instance()->Clear();
    UiTest::TearDown();
  }
  void Listen() {
    ResourceConfigManager::instance()->onEventCallback.Add(
        [this](GameObject* go, ResourceEventType type, const std::string& resource) {
          reports.push_back(go->GetName() + ":" + std::to_string(static_cast<int>(type)) + ":" + resource);
        });
  }
  // A 100 × 100 button at `position`, inactive while its config is set, then shown.
  ResourceConfig* Make(const std::string& name, ResourceEventType type, std::string resource,
                       Vector2 position = {0, 0}) {
    GameObject* go = MakeRect(name, canvas, {100, 100}, position)->GetGameObject();
    // Added to an active object, the component reports at once with its default config, as the
    // Defaults object below shows. Switching the object off first delays the report until the
    // config is in place.
    go->SetActive(false);
    go->AddComponent<Image>();
    auto* rc = go->AddComponent<ResourceConfig>();
    rc->config = {type, std::move(resource)};
    go->SetActive(true);
    return rc;
  }
  RectTransform* canvas = nullptr;
  std::vector<std::string> reports;
};

TEST_F(ResourceConfigTest, ReportsAtCreationOrAtEveryShowingByType) {
  Listen();
  ResourceConfig* open = Make("Open", ResourceEventType::Open, "open.mp3");
  ResourceConfig* show = Make("Show", ResourceEventType::Show, "show.mp3");
  Make("Click", ResourceEventType::ButtonClick, "click.mp3");
  Make("Toggle", ResourceEventType::ToggleChange, "toggle.mp3");
  // 9 is no enumerator, but the enum's fixed underlying type makes the cast well defined. The
  // expected list holds no report for it, neither at creation nor later.
  Make("Other", static_cast<ResourceEventType>(9), "never.mp3");
  // Each object is hidden and shown twice. Open adds nothing to its creation report, while Show
  // adds one report per showing, so the four creation reports are followed by two more from Show.
  for (ResourceConfig* rc : {open, show}) {
    rc->GetGameObject()->SetActive(false);
    rc->GetGameObject()->SetActive(true);
    rc->GetGameObject()->SetActive(false);
    rc->GetGameObject()->SetActive(true);
  }
  EXPECT_EQ(reports, (std::vector<std::string>{"Open:2:open.mp3", "Show:3:show.mp3", "Click:0:click.mp3",
                                               "Toggle:1:toggle.mp3", "Show:3:show.mp3", "Show:3:show.mp3"}));
  auto* defaults = GameObject::Create("Defaults")->AddComponent<ResourceConfig>();
  EXPECT_EQ(defaults->config.resource, "Assets/Audio/UI/Button.mp3");
  EXPECT_EQ(defaults->config.eventType, ResourceEventType::ButtonClick);
  EXPECT_EQ(reports.back(), "Defaults:0:Assets/Audio/UI/Button.mp3");
}

// The Open report is raised while the relay has no subscriber and is lost. The step after
// subscribing shows that it is not delivered late either.
TEST_F(ResourceConfigTest, NothingIsKeptForALaterSubscriber) {
  Make("Early", ResourceEventType::Open, "early.mp3");
  Listen();
  Step();
  EXPECT_TRUE(reports.empty());
}

TEST_F(ResourceConfigTest, AClickTriggersOnlyThroughAnInteractableButtonOrToggle) {
  struct Row {
    const char* name;
    bool button, buttonInteractable, toggle, toggleInteractable;
    int triggers;
  };
  // Where both controls are present the button decides alone: in the fourth row the toggle would
  // allow the click, yet the blocked button stops it.
  const Row rows[] = {
      {"button", true, true, false, false, 1},
      {"blocked button", true, false, false, false, 0},
      {"toggle", false, false, true, true, 1},
      {"button judged before toggle", true, false, true, true, 0},
      {"no control", false, false, false, false, 0},
  };
  // The rows stand 200 apart and the buttons are 100 high, so they never overlap and a click
  // reaches one row only. y runs through -800, -600, -400, -200 and 0.
  float y = -800;
  for (const Row& r : rows) {
    ResourceConfig* rc = Make(r.name, ResourceEventType::ButtonClick, r.name, {0, y});
    if (r.button) rc->GetGameObject()->AddComponent<Button>()->SetInteractable(r.buttonInteractable);
    if (r.toggle) rc->GetGameObject()->AddComponent<Toggle>()->SetInteractable(r.toggleInteractable);
    int triggers = 0;
    std::string path;
    // The callback refers to locals of this loop pass, so the event must not be raised again once
    // the pass has ended.
    rc->onTigger.Add([&](const std::string& p) {
      ++triggers;
      path = p;
    });
    // The row's offset is added to the screen point of the canvas centre; the first row is clicked
    // at (540, 160).
    EventSystem::Current()->InjectClick({540, 960 + y});
    Step();
    EXPECT_EQ(triggers, r.triggers) << r.name;
    if (r.triggers) {
      EXPECT_EQ(path, r.name);
    }
    rc->TriggerEvent();
    EXPECT_EQ(triggers, r.triggers + 1) << "TriggerEvent skips the checks: " << r.name;
    y += 200;
  }
  // An enclosing group that blocks interaction is not consulted.
  ResourceConfig* grouped = Make("grouped", ResourceEventType::ButtonClick, "g");
  grouped->GetGameObject()->AddComponent<Button>();
  grouped->GetGameObject()->AddComponent<CanvasGroup>()->interactable = false;
  int fired = 0;
  grouped->onTigger.Add([&](const std::string&) { ++fired; });
  // The handler is called directly, so the event system's own routing plays no part and only the
  // component's check is tested.
  PointerEventData data;
  grouped->OnPointerClick(data);
  EXPECT_EQ(fired, 1);
}

}  // namespace
