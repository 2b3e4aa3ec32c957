#include "ui/ClickRichText.h"

#include "platform/uikit/EventSystem.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/testing/UiTestSupport.h"
#include "ui/AdvancedText.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

class ClickRichTextTest : public UiTest {};

TEST_F(ClickRichTextTest, ClickOnALinkRaisesItsIdInSubscriptionOrder) {
  RectTransform* canvas = MakeCanvas();
  GameObject* go = MakeRect("Agreement", canvas, {400, 100})->GetGameObject();
  auto* text = go->AddComponent<AdvancedText>();  // any rich text, derived ones too
  text->SetFontSize(20);
  text->SetText("Read <link=\"1\">terms</link> or <link=\"2\">privacy</link>");
  auto* click = go->AddComponent<ClickRichText>();
  std::vector<std::string> got;
  click->onClick.Add([&](const std::string& id) { got.push_back("a" + id); });
  click->onClick.Add([&](const std::string& id) { got.push_back("b" + id); });
  Step();
  // Characters are 10 units wide from x 340; the first line spans y 986 .. 1010.
  EventSystem::Current()->InjectClick({395, 1000});  // "terms"
  EventSystem::Current()->InjectClick({500, 1000});  // "privacy"
  EventSystem::Current()->InjectClick({360, 1000});  // "Read": on the text, beside the links
  EventSystem::Current()->InjectClick({395, 970});   // below the line
  EventSystem::Current()->InjectClick({100, 100});   // off the text
  Step();
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST_F(ClickRichTextTest, WithoutRichTextAClickDoesNothing) {
  RectTransform* canvas = MakeCanvas();
  GameObject* go = MakeRect("Plain", canvas, {400, 100})->GetGameObject();
  auto* click = go->AddComponent<ClickRichText>();
  int calls = 0;
  click->onClick.Add([&](const std::string&) { ++calls; });
  PointerEventData data;
  data.position = {540, 960};
  click->OnPointerClick(data);  // scripts may call the handler directly
  EXPECT_EQ(calls, 0);
}

}  // namespace
