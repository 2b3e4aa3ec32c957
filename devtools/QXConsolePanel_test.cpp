// The console's panel: row heights and positions, the visible range and the row pool, following the
// end of the list, clearing, the input line, and the rows' double click.
#include "devtools/QXConsolePanel.h"

#include <gtest/gtest.h>

#include "devtools/QXConsolePanelItem.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace QX::Game::Tool {
namespace {

using Platform::Color;
using Platform::RectTransform;

constexpr const char* kRow = "TestConsoleRow";

// A row with text lines 20 high and 8 of padding.
Platform::GameObject* BuildRow(int* made) {
  ++*made;
  Platform::GameObject* row = Platform::CreateUIObject("Row");
  auto* rt = dynamic_cast<RectTransform*>(row->GetTransform());
  rt->SetAnchorMin({0, 1});
  rt->SetAnchorMax({1, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta({0, 28});
  auto* item = row->AddComponent<QXConsolePanelItem>();
  item->m_Bg = row->AddComponent<Platform::Image>();
  item->m_Button = row->AddComponent<Platform::Button>();
  auto make = [&](const char* name, float height) {
    Platform::GameObject* go = Platform::CreateUIObject(name, row->GetTransform());
    auto* t = dynamic_cast<RectTransform*>(go->GetTransform());
    t->SetAnchorMin({0, 1});
    t->SetAnchorMax({1, 1});
    t->SetPivot({0.5f, 1});
    t->SetSizeDelta({0, height});
    return go->AddComponent<Platform::Text>();
  };
  item->m_PreText = make("Pre", 20);
  item->m_Text = make("Text", 20);
  item->m_Color1 = {1, 0, 0, 1};
  item->m_Color2 = {0, 0, 1, 1};
  return row;
}

class QXConsolePanelTest : public Platform::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Platform::Templates::Register(kRow, [this] { return BuildRow(&rowsMade); });
    RectTransform* canvas = MakeCanvas();
    Platform::GameObject* panelGo = MakeRect("Panel", canvas, {1080, 1920})->GetGameObject();
    panelGo->SetActive(false);  // fields first, as the template sets them
    RectTransform* view = MakeRect("View", panelGo->GetTransform(), {1000, 100});  // 100 high
    view->GetGameObject()->AddComponent<Platform::Image>();
    scroll = view->GetGameObject()->AddComponent<Platform::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = Platform::ScrollRect::MovementType::Clamped;
    RectTransform* content = MakeRect("Content", view, {0, 0});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    scroll->SetContent(content);
    view->GetGameObject()->AddComponent<QXConsoleScrollEvents>();
    RectTransform* inputRect = MakeRect("Input", panelGo->GetTransform(), {600, 80}, {0, -800});
    inputRect->GetGameObject()->AddComponent<Platform::Image>();
    input = inputRect->GetGameObject()->AddComponent<Platform::InputField>();
    input->SetText("left from before");
    auto button = [&](const char* name, Platform::Vector2 at) {
      RectTransform* r = MakeRect(name, panelGo->GetTransform(), {100, 80}, at);
      r->GetGameObject()->AddComponent<Platform::Image>();
      return r->GetGameObject()->AddComponent<Platform::Button>();
    };
    panel = panelGo->AddComponent<QXConsolePanel>();
    panel->m_ScrollRect = scroll;
    panel->m_InputField = input;
    panel->m_SendBtn = button("Send", {400, -800});
    panel->m_CloseBtn = button("Close", {400, 800});
    panel->m_ItemPrefab = kRow;
    scroll->GetComponent<QXConsoleScrollEvents>()->panel = panel;
    panel->InputCallback.Add([this](std::string t) { submitted.push_back(t); });
    panelGo->SetActive(true);
  }
  RectTransform* Content() { return scroll->GetContent(); }
  float RowTop(int index) {
    QXConsolePanelItem* row = panel->ShownRow(index);
    return row ? row->rectTransform->GetAnchoredPosition().y : 1;
  }

  int rowsMade = 0;
  Platform::ScrollRect* scroll = nullptr;
  Platform::InputField* input = nullptr;
  QXConsolePanel* panel = nullptr;
  std::vector<std::string> submitted;
};

TEST_F(QXConsolePanelTest, SetUpMeasuresOneRowAndAddTextKeepsRunningSums) {
  EXPECT_EQ(rowsMade, 1);
  EXPECT_EQ(panel->m_ItemLineHeight, 20);
  EXPECT_EQ(panel->m_ItemPadding, 8);
  EXPECT_EQ(panel->m_ScrollHeight, 100);
  EXPECT_EQ(panel->m_ItemPool.size(), 1u);
  EXPECT_EQ(input->GetText(), "");

  panel->AddText(QXConsoleTextType::Output, "two lines", {1, 0, 0, 1}, 2);
  panel->AddText(QXConsoleTextType::Input, "one line", Color::White(), 1);
  EXPECT_EQ(panel->m_ItemHeights, (std::vector<float>{48, 28}));
  EXPECT_EQ(panel->m_ItemPosY, (std::vector<float>{48, 76}));
  EXPECT_EQ(Content()->GetRect().height, 76);
  EXPECT_TRUE(panel->m_FilledIds.empty());  // rows come after the frame's updates
  Step();
  ASSERT_NE(panel->ShownRow(1), nullptr);
  EXPECT_EQ(RowTop(0), 0);
  EXPECT_EQ(RowTop(1), -48);
  QXConsolePanelItem* first = panel->ShownRow(0);
  QXConsolePanelItem* second = panel->ShownRow(1);
  EXPECT_EQ(first->rectTransform->GetRect().height, 48);
  EXPECT_EQ(first->m_PreText->GetText(), "<");
  EXPECT_EQ(second->m_PreText->GetText(), ">");
  EXPECT_EQ(first->m_Text->GetText(), "two lines");
  EXPECT_EQ(first->m_Text->GetColor().r, 1);
  EXPECT_EQ(first->m_Bg->GetColor(), (Color{0, 0, 1, 1}));  // even index: colour 2
  EXPECT_EQ(second->m_Bg->GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(rowsMade, 2);  // the measured row from the pool, one more
}

TEST_F(QXConsolePanelTest, OnlyVisibleRowsLiveAndRowsAreReused) {
  for (int i = 0; i < 1000; ++i) panel->AddText(QXConsoleTextType::Output, std::to_string(i), Color::White(), 1);
  EXPECT_EQ(Content()->GetRect().height, 28000);
  Step();
  // Following the end: scrolled to the bottom, the last rows show.
  EXPECT_EQ(Content()->GetAnchoredPosition().y, 28000 - 100);
  QXConsolePanel::Range range = panel->GetVisibleRange();
  EXPECT_EQ(range.last, 999);
  EXPECT_EQ(range.first, 996);  // bottom of row 996 (27972) is the first at or past 27900
  EXPECT_EQ(panel->m_FilledIds.size(), 4u);
  const int made = rowsMade;

  struct Case {
    float scrolled;
    int first, last;
  } cases[] = {// first: the first row whose bottom reaches the scroll offset; last: the first row after it
               // whose bottom reaches the offset plus the view's height (100)
               {0, 0, 3}, {28, 0, 4}, {29, 1, 4}, {1400, 49, 53}, {27900, 996, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrolled);
    Content()->SetAnchoredPosition({0, c.scrolled});
    Step();
    EXPECT_EQ(panel->m_VisibleRange.first, c.first);
    EXPECT_EQ(panel->m_VisibleRange.last, c.last);
    EXPECT_EQ(panel->m_FilledIds.size(), static_cast<size_t>(c.last - c.first + 1));
    for (int i = c.first; i <= c.last; ++i) {
      ASSERT_NE(panel->ShownRow(i), nullptr) << i;
      EXPECT_EQ(panel->ShownRow(i)->m_Text->GetText(), std::to_string(i));
      EXPECT_EQ(RowTop(i), i == 0 ? 0 : -28.0f * i);
    }
  }
  EXPECT_LE(rowsMade, made + 2);  // jumps reuse pooled rows

  // Content no higher than the view shows every line, whatever the scroll position.
  panel->Clear();
  EXPECT_EQ(Content()->GetRect().height, 0);
  EXPECT_TRUE(panel->m_FilledIds.empty());
  EXPECT_EQ(panel->m_VisibleRange, (QXConsolePanel::Range{-1, -1}));
  for (int i = 0; i < 3; ++i) panel->AddText(QXConsoleTextType::Output, "again", Color::White(), 1);
  Content()->SetAnchoredPosition({0, 500});
  EXPECT_EQ(panel->GetVisibleRange(), (QXConsolePanel::Range{0, 2}));
  Step();
  EXPECT_EQ(RowTop(0), 0);  // the first line after a clear starts at the top, even colour
  EXPECT_EQ(panel->ShownRow(0)->m_Bg->GetColor(), (Color{0, 0, 1, 1}));
}

TEST_F(QXConsolePanelTest, FollowsTheEndUntilDraggedAwayAndAgainAfterADragEndingAtTheBottom) {
  for (int i = 0; i < 20; ++i) panel->AddText(QXConsoleTextType::Output, "line", Color::White(), 1);
  Step();
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0);
  // A drag up the list (the pointer moves down): the list stays where the user left it.
  Platform::EventSystem* events = Platform::EventSystem::Current();
  const Platform::Vector2 centre{540, 960};
  events->InjectPointerDown(centre);
  events->InjectPointerMove({540, 900});
  events->InjectPointerMove({540, 860});
  Step();
  EXPECT_FALSE(panel->m_IsScrollEnd);
  const float held = Content()->GetAnchoredPosition().y;
  panel->AddText(QXConsoleTextType::Output, "new", Color::White(), 1);
  Step();
  EXPECT_FLOAT_EQ(Content()->GetAnchoredPosition().y, held);
  events->InjectPointerUp({540, 860});
  Step();
  EXPECT_FALSE(panel->m_IsScrollEnd);
  // Dragged back to the bottom: following again.
  events->InjectPointerDown(centre);
  events->InjectPointerMove({540, 1100});
  events->InjectPointerMove({540, 1400});
  events->InjectPointerUp({540, 1400});
  Step();
  EXPECT_TRUE(panel->m_IsScrollEnd);
  panel->AddText(QXConsoleTextType::Output, "followed", Color::White(), 1);
  Step();
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 0);
}

TEST_F(QXConsolePanelTest, InputLineSubmitsOnSendOrReturnAndEndsEditing) {
  Step();
  panel->m_SendBtn->Press();  // empty: nothing submitted, the field gets the focus
  EXPECT_TRUE(submitted.empty());
  EXPECT_TRUE(input->IsFocused());
  input->SetText("help");
  panel->m_SendBtn->Press();
  EXPECT_EQ(submitted, std::vector<std::string>{"help"});
  EXPECT_EQ(input->GetText(), "");
  EXPECT_TRUE(input->IsFocused());

  input->SetText("log save");
  Platform::Input::InjectKeyPress(Platform::KeyCode::Return);
  Step();
  EXPECT_EQ(submitted, (std::vector<std::string>{"help", "log save"}));
  EXPECT_EQ(input->GetText(), "");
  EXPECT_FALSE(input->IsFocused());  // submitted, selected, then its editing ended

  // A failing handler: the text stays and the field is not selected again.
  panel->InputCallback.Add([](std::string) { throw std::runtime_error("handler failed"); });
  input->SetText("boom");
  EXPECT_THROW(panel->OnInputSend(), std::runtime_error);
  EXPECT_EQ(input->GetText(), "boom");
  EXPECT_FALSE(input->IsFocused());

  int closed = 0;
  panel->CloseCallback.Add([&] { ++closed; });
  panel->m_CloseBtn->Press();
  EXPECT_EQ(closed, 1);
}

TEST_F(QXConsolePanelTest, SecondClickWithinHalfASecondCopiesTheText) {
  panel->AddText(QXConsoleTextType::Input, "js 1+1", Color::White(), 1);
  Step(1.0);
  QXConsolePanelItem* row = panel->ShownRow(0);
  ASSERT_NE(row, nullptr);
  Platform::Clipboard::SetText("");
  row->m_Button->Press();
  Step(0.4);
  row->m_Button->Press();
  EXPECT_EQ(Platform::Clipboard::GetText(), "js 1+1");  // without the prefix
  Platform::Clipboard::SetText("");
  row->m_Button->Press();  // right after: the first of a new pair
  EXPECT_EQ(Platform::Clipboard::GetText(), "");
  Step(0.6);
  row->m_Button->Press();  // too late: the first of another pair
  EXPECT_EQ(Platform::Clipboard::GetText(), "");
}

TEST_F(QXConsolePanelTest, HiddenPanelKeepsRecordsAndCatchesUpWhenShown) {
  panel->GetGameObject()->SetActive(false);
  panel->AddText(QXConsoleTextType::Output, "while closed", Color::White(), 3);
  Step();
  EXPECT_TRUE(panel->m_FilledIds.empty());
  panel->GetGameObject()->SetActive(true);
  Step();
  ASSERT_NE(panel->ShownRow(0), nullptr);
  EXPECT_EQ(panel->ShownRow(0)->rectTransform->GetRect().height, 68);

  // The re-fit routine measures the wrapped text a frame later.
  QXConsolePanelItem* row = panel->ShownRow(0);
  row->m_Text->SetText("short");
  row->StartCoroutine(row->DoLayout());
  Step();
  EXPECT_EQ(row->rectTransform->GetRect().height, 28);
}

}  // namespace
}  // namespace QX::Game::Tool
