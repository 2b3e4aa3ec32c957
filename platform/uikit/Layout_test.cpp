/*
 * Checks which value wins when several components on an object give layout input, and in what
 * order a marked tree is rebuilt. The first test asks LayoutUtility directly, without a step. The
 * second puts recording groups on two nested objects that write to one shared log, so the order
 * across objects can be compared as a single list.
 */
#include "platform/uikit/Layout.h"

#include "platform/uikit/Text.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// A group that records the layout steps it receives.
class RecordingGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
 public:
  // Borrowed from the test, and must be set before the first layout step, since the overrides
  // write through it unchecked.
  std::vector<std::string>* log = nullptr;
  void CalculateLayoutInputHorizontal() override { log->push_back(GetName() + ":inH"); }
  void CalculateLayoutInputVertical() override { log->push_back(GetName() + ":inV"); }
  void SetLayoutHorizontal() override { log->push_back(GetName() + ":setH"); }
  void SetLayoutVertical() override { log->push_back(GetName() + ":setV"); }
};

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, LayoutElementOverridesByPriority) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Label", canvas, {100, 40});
  Text* text = rt->GetGameObject()->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("abcd");
  // Four characters at font size 20 come to 40, the text's own wish before an element is added.
  EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 40);
  EXPECT_EQ(LayoutUtility::GetMinWidth(rt), 0);
  auto* element = rt->GetGameObject()->AddComponent<LayoutElement>();
  element->SetMinWidth(90);
  element->SetFlexibleHeight(2);
  EXPECT_EQ(LayoutUtility::GetMinWidth(rt), 90);
  EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 90);   // at least the minimum
  EXPECT_EQ(LayoutUtility::GetPreferredHeight(rt), 24);  // not set by the element: the text's
  EXPECT_EQ(LayoutUtility::GetFlexibleHeight(rt), 2);
  // Ignoring takes the element's values out, so the minimum drops from 90 to the text's 0. It is
  // switched back before disabling, so that the last check tests the disabled state alone.
  element->SetIgnoreLayout(true);
  EXPECT_EQ(LayoutUtility::GetMinWidth(rt), 0);
  element->SetIgnoreLayout(false);
  element->SetEnabled(false);
  EXPECT_EQ(LayoutUtility::GetMinWidth(rt), 0);
}

TEST_F(LayoutTest, MarkedLayoutsRebuildInTheUiPhaseChildrenInputFirst) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* outer = MakeRect("Outer", canvas, {100, 100});
  RectTransform* inner = MakeRect("Inner", outer, {50, 50});
  RectTransform* leaf = MakeRect("Leaf", inner, {10, 10});
  std::vector<std::string> log;
  outer->GetGameObject()->AddComponent<RecordingGroup>()->log = &log;
  inner->GetGameObject()->AddComponent<RecordingGroup>()->log = &log;
  Step();
  // Drops whatever the setup itself caused, leaving only the effect of the marks below.
  log.clear();
  LayoutRebuilder::MarkLayoutForRebuild(leaf);  // root: the topmost object driven by groups
  LayoutRebuilder::MarkLayoutForRebuild(leaf);
  // Marking only queues the work; nothing runs until the step.
  EXPECT_TRUE(log.empty());
  Step();
  // Input is gathered from child to parent and sizes are set from parent to child. The horizontal
  // axis is finished before vertical input is asked for, so heights can depend on final widths.
  // Two marks give one set of eight calls.
  EXPECT_EQ(log, (std::vector<std::string>{"Inner:inH", "Outer:inH", "Outer:setH", "Inner:setH", "Inner:inV",
                                           "Outer:inV", "Outer:setV", "Inner:setV"}));
  log.clear();
  Step();
  EXPECT_TRUE(log.empty());
}

}  // namespace
