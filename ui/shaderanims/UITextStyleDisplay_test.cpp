// Typing progress shown in UTF-16 units, the finishing animation event, and the texts left alone.
#include "ui/shaderanims/UITextStyleDisplay.h"

#include <gtest/gtest.h>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/uikit/Animator.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using UIShaderFuncExtend::UITextStyleDisplay;
using Platform::testing::UiTest;

// Fixture with a Text and a RichText beside the display on one object, set to type a 10-unit
// string, so each 0.1 of progress stands for one unit.
class TextStyleDisplayTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* go = MakeRect("Line", MakeCanvas(), {400, 40})->GetGameObject();
    text = go->AddComponent<Text>();
    rich = go->AddComponent<RichText>();
    display = go->AddComponent<UITextStyleDisplay>();
    display->Worlds = "ab你好cdefgh";  // 10 UTF-16 units
    display->IsTyping = true;
  }
  Text* text = nullptr;
  RichText* rich = nullptr;
  UITextStyleDisplay* display = nullptr;
};

TEST_F(TextStyleDisplayTest, ProgressShowsThatShareOfTheUtf16Units) {
  struct Row {
    float progress;
    int shown;
    const char* text;
  };
  // With n = 10, 0.35 gives floor(3.5) = 3 and 0.999 gives floor(9.99) = 9, so the last unit waits
  // for progress 1. 1.5 and -0.2 are limited to 10 and 0, and NaN fails the >= 0 comparison and
  // counts as 0.
  const Row rows[] = {{0.35f, 3, "ab你"}, {1.0f, 10, "ab你好cdefgh"}, {1.5f, 10, "ab你好cdefgh"},
                      {-0.2f, 0, ""},     {0.999f, 9, "ab你好cdefg"},  {std::nanf(""), 0, ""}};
  for (const Row& r : rows) {
    display->TypeProgress = r.progress;
    Step();
    EXPECT_EQ(display->m_CurLen, r.shown) << r.progress;
    EXPECT_EQ(text->GetText(), r.text) << r.progress;
    EXPECT_EQ(rich->GetText(), r.text) << r.progress;
  }
  // A pair outside the BMP counts two units; a cut inside it shows a replacement character.
  display->Worlds = "x\xF0\x9F\x98\x80y";  // x, one emoji (2 units), y: 4 units
  display->TypeProgress = 0.5f;
  Step();
  EXPECT_EQ(display->m_CurLen, 2);
  // The two units are x and the first half of the pair; the bytes EF BF BD are U+FFFD in UTF-8.
  EXPECT_EQ(text->GetText(), "x\xEF\xBF\xBD");
}

TEST_F(TextStyleDisplayTest, WithoutTypingTheTextsAreNotTouchedAndTheFinishShowsAll) {
  display->TypeProgress = 0.5f;
  Step();
  EXPECT_EQ(text->GetText(), "ab你好c");
  display->IsTyping = false;
  display->TypeProgress = 0.1f;
  text->SetText("changed elsewhere");
  Step();
  EXPECT_EQ(text->GetText(), "changed elsewhere");
  // LateUpdate returns before counting, so the 5 from progress 0.5 stays although progress is now
  // 0.1.
  EXPECT_EQ(display->m_CurLen, 5);

  display->IsTyping = true;
  AnimationEvent finish;
  finish.functionName = "OnFinshTyping";
  // The handler runs inside the send, so its results are checked without another Step.
  EXPECT_EQ(display->GetGameObject()->SendAnimationEvent(finish), 1);
  EXPECT_FALSE(display->IsTyping);
  EXPECT_FLOAT_EQ(display->TypeProgress, 0);
  EXPECT_EQ(display->m_CurLen, 0);
  EXPECT_EQ(text->GetText(), "ab你好cdefgh");
  EXPECT_EQ(rich->GetText(), "ab你好cdefgh");
}

TEST_F(TextStyleDisplayTest, AClipDrivesTheTypingAndEndsItWithItsEvent) {
  auto clip = std::make_shared<AnimationClip>("typing");
  clip->SetCurve("", "TypeProgress", AnimationCurve::Linear(0, 0, 1, 1),
                 [](GameObject& go, float v) { go.GetComponent<UITextStyleDisplay>()->TypeProgress = v; });
  AnimationEvent finish;
  finish.functionName = "OnFinshTyping";
  clip->AddEvent(1, finish);
  display->GetGameObject()->AddComponent<Animator>()->Play(clip);
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Step(0.25);
    seen.push_back(text->GetText());
  }
  // Quarter steps give progress 0.25, 0.5 and 0.75, hence 2, 5 and 7 units. The fourth step
  // reaches the event at time 1; progress 1 would show the full text as well, so the IsTyping
  // check below is what proves that the event ran.
  EXPECT_EQ(seen, (std::vector<std::string>{"ab", "ab你好c", "ab你好cde", "ab你好cdefgh"}));
  EXPECT_FALSE(display->IsTyping);
}

TEST(TextStyleDisplayAloneTest, WithoutTextComponentsOnlyTheCountMoves) {
  Testing::SteppedEngine se;
  auto* display = GameObject::Create("Bare")->AddComponent<UITextStyleDisplay>();
  display->IsTyping = true;
  display->TypeProgress = 0.5f;
  se.Step(0.1);
  EXPECT_EQ(display->m_CurLen, 0) << "an unset text counts as empty";
  display->Worlds = "abcd";
  se.Step(0.1);
  // floor(0.5 × 4) = 2; Show runs with both handles empty and writes nowhere.
  EXPECT_EQ(display->m_CurLen, 2);
  display->OnFinshTyping();
  EXPECT_EQ(display->m_CurLen, 0);
}

}  // namespace
