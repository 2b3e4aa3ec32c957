#include "ui/JumpingNumberText.h"

#include <climits>

#include "platform/engine/Random.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;
using QDRUI::JumpingNumberText;

// Frames of 0.06 s: each 0.05 s step wait ends in the next frame.
constexpr double kFrame = 0.06;

class JumpingNumberTextTest : public UiTest {
 protected:
  // A rolling number of `positions` digits, 30 x 40 each; `spares` spare texts (default: one per position).
  JumpingNumberText* Make(int positions, int spares = -1, bool withLayout = false) {
    RectTransform* canvas = MakeCanvas();
    GameObject* root = MakeRect("Number", canvas, {300, 40})->GetGameObject();
    root->SetActive(false);  // fields first, then the creation steps (as a scene builder does)
    auto* number = root->AddComponent<JumpingNumberText>();
    if (spares < 0) spares = positions;
    for (int i = 0; i < positions; ++i) {
      float x = 100.0f - 30.0f * i;
      number->_numbers.emplace_back(MakeRect("D" + std::to_string(i), root->GetTransform(), {30, 40}, {x, 0})
                                        ->GetGameObject()
                                        ->AddComponent<Text>());
      if (i < spares) {
        number->_unactiveNumbers.emplace_back(MakeRect("S" + std::to_string(i), root->GetTransform(), {30, 40}, {x, 0})
                                                  ->GetGameObject()
                                                  ->AddComponent<Text>());
      }
    }
    if (withLayout) {
      number->_parentLayout = root->AddComponent<LayoutElement>();
      number->_IsAutoSizeParentLayout = true;
    }
    root->SetActive(true);
    Step(kFrame);
    return number;
  }
  static std::string Shown(const JumpingNumberText* n) {
    std::string s;
    for (auto it = n->_numbers.rbegin(); it != n->_numbers.rend(); ++it) {
      const Text* t = it->Get();
      if (t && t->GetGameObject()->ActiveSelf()) s += t->GetText();
    }
    return s;
  }
  std::vector<int> Roll(JumpingNumberText* n, int frames) {
    std::vector<int> values{n->_curNumber};
    for (int i = 0; i < frames; ++i) {
      Step(kFrame);
      values.push_back(n->_curNumber);
    }
    return values;
  }
};

TEST_F(JumpingNumberTextTest, MeasuresADigitAtCreationAndReportsMissingTexts) {
  JumpingNumberText* n = Make(3);
  EXPECT_EQ(n->_numberSize, (Vector2{30, 40}));
  EXPECT_TRUE(m_logLines.empty());

  RectTransform* canvas = MakeCanvas("Other");
  auto* empty = MakeRect("Empty", canvas, {10, 10})->GetGameObject()->AddComponent<JumpingNumberText>();
  EXPECT_EQ(empty->_numberSize, (Vector2{0, 0}));
  ASSERT_EQ(m_logLines.size(), 1u);
  EXPECT_NE(m_logLines[0].find("[JumpingNumberTextComponent] 还未设置Text组件!"), std::string::npos);

  m_logLines.clear();
  JumpingNumberText* noSpares = Make(3, 0);  // shown digits alone are not enough either
  EXPECT_EQ(noSpares->_numberSize, (Vector2{0, 0}));
  ASSERT_EQ(m_logLines.size(), 1u);
  EXPECT_NE(m_logLines[0].find("[JumpingNumberTextComponent] 还未设置Text组件!"), std::string::npos);
}

TEST_F(JumpingNumberTextTest, TweenDigitRollsAfterItsDelayAndEndsOnItsValue) {
  struct Case {
    float delay;
    float yAfterOneFrame;  // 0.06 s in: still at the start while the delay runs, else at the end
  };
  // The roll lasts _rollingDuration - delay: 0.05, 0.02, and none at all for delays from 0.05 up.
  const Case cases[] = {{0, 40}, {0.03f, 40}, {0.05f, 40}, {0.064f, 0}, {0.1f, 0}};
  for (const Case& c : cases) {
    JumpingNumberText* n = Make(1);
    Text* digit = n->_numbers[0].Get();
    digit->GetRectTransform()->SetAnchoredPosition({100, 0});
    n->TweenDigit(digit, 40, c.delay);
    ASSERT_EQ(n->_tweener.size(), 1u);
    EXPECT_EQ(digit->GetRectTransform()->GetAnchoredPosition(), (Vector2{100, 0})) << c.delay;
    Step(kFrame);
    EXPECT_EQ(digit->GetRectTransform()->GetAnchoredPosition(), (Vector2{100, c.yAfterOneFrame})) << c.delay;
    Step(kFrame);
    EXPECT_EQ(digit->GetRectTransform()->GetAnchoredPosition(), (Vector2{100, 40})) << c.delay;
    EXPECT_FALSE(n->_tweener[0].IsActive()) << c.delay;
  }
}

TEST_F(JumpingNumberTextTest, TestChangeRollsFromOneToAFiveDigitNumber) {
  JumpingNumberText* n = Make(5);
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    Random::InitState(seed);
    n->TestChange();
    EXPECT_EQ(n->_fromNumber, 1);
    EXPECT_GE(n->_toNumber, 1);
    EXPECT_LE(n->_toNumber, 99999);
    Roll(n, 31);
    EXPECT_EQ(n->_curNumber, n->_toNumber);
  }
}

TEST_F(JumpingNumberTextTest, CountsUpInStepsAndLandsOnTheTarget) {
  JumpingNumberText* n = Make(5);
  int completions = 0;
  n->OnComplete = [&] { ++completions; };
  n->Change(0, 100);
  EXPECT_EQ(n->_speed, 4);
  EXPECT_EQ(n->different(), 100);
  std::vector<int> values = Roll(n, 25);
  std::vector<int> expected;
  for (int v = 4; v <= 100; v += 4) expected.push_back(v);
  expected.push_back(100);
  EXPECT_EQ(values, expected);  // 25 steps 0.05 s apart, the first within Change
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(n->_isJumping);
  EXPECT_EQ(Shown(n), "100");
  EXPECT_EQ(n->number(), 100);
}

TEST_F(JumpingNumberTextTest, CountsDownWithStepsRoundedTowardZero) {
  JumpingNumberText* n = Make(5);
  n->Change(100, 55);
  EXPECT_EQ(n->_speed, -1);  // ceil(-45 / 30)
  std::vector<int> values = Roll(n, 3);
  EXPECT_EQ(values, (std::vector<int>{99, 98, 97, 96}));
  n->Change(0, 45);
  EXPECT_EQ(n->_speed, 2);  // ceil(45 / 30)
}

TEST_F(JumpingNumberTextTest, ContinuedAndRestartedRolls) {
  JumpingNumberText* n = Make(5);
  n->Change(0, 100);
  Roll(n, 5);
  EXPECT_EQ(n->_curNumber, 24);
  n->Change(100, 200);  // same way on from the running target: continues from the shown number
  EXPECT_EQ(n->_fromNumber, 0);
  EXPECT_EQ(n->_speed, 7);  // ceil(200 / 30)
  EXPECT_EQ(Roll(n, 2), (std::vector<int>{31, 38, 45}));
  n->Change(0, 200);  // same start and target while rolling: ignored
  EXPECT_EQ(n->_curNumber, 45);
  n->Change(200, 50);  // the other way: restarts from 200
  EXPECT_EQ(n->_fromNumber, 200);
  EXPECT_EQ(n->_speed, -5);
  EXPECT_EQ(Roll(n, 1), (std::vector<int>{195, 190}));
  n->number(50);  // the current target: nothing
  EXPECT_EQ(n->_fromNumber, 200);
  n->number(40);  // rolls from the shown number
  EXPECT_EQ(n->_fromNumber, 190);
  EXPECT_EQ(n->_toNumber, 40);
}

TEST_F(JumpingNumberTextTest, EqualEndsAndStopping) {
  JumpingNumberText* n = Make(3);
  int completions = 0;
  n->OnComplete = [&] { ++completions; };
  n->Change(7, 7);
  EXPECT_EQ(n->_speed, -1);
  EXPECT_EQ(n->_curNumber, 7);
  EXPECT_EQ(completions, 1);  // at once, within Change
  n->Change(0, 90);
  n->StopJumpNumber();
  Roll(n, 3);
  EXPECT_EQ(n->_curNumber, 3);
  EXPECT_TRUE(n->_isJumping);  // stopped, still flagged: the same roll is ignored
  n->Change(0, 90);
  EXPECT_EQ(n->_curNumber, 3);
}

TEST_F(JumpingNumberTextTest, CompletionCallbackMayStartTheNextRoll) {
  JumpingNumberText* n = Make(3);
  std::vector<int> landed;
  n->OnComplete = [&] {
    landed.push_back(n->_curNumber);
    if (landed.size() == 1) n->Change(n->_curNumber, 0);
  };
  n->Change(0, 8);
  Roll(n, 20);
  EXPECT_EQ(landed, (std::vector<int>{8, 0}));
  EXPECT_FALSE(n->_isJumping);
}

TEST_F(JumpingNumberTextTest, HugeDifferencesAndBadDurationsStillLand) {
  JumpingNumberText* n = Make(5);
  n->Change(INT_MIN, INT_MAX);
  EXPECT_EQ(n->_speed, 143165577);  // ceil(4294967295 / 30), in 64 bits
  Roll(n, 31);
  EXPECT_EQ(n->_curNumber, INT_MAX);
  EXPECT_FALSE(n->_isJumping);

  n->_duration = 0;  // no steps to spread over: one step, as large as an int goes
  n->Change(INT_MAX, INT_MIN);
  EXPECT_EQ(n->_speed, INT_MIN);
  EXPECT_EQ(n->_curNumber, -1);
  Step(kFrame);
  EXPECT_EQ(n->_curNumber, INT_MIN);
  EXPECT_FALSE(n->_isJumping);

  n->_duration = 1.5f;
  n->_rollingDuration = std::nanf("");  // steps of no length: a single step, and waits count as 0
  n->Change(0, 1000);
  EXPECT_EQ(n->_curNumber, 1000);
  n->_rollingDuration = -1;
  n->Change(0, 10);
  EXPECT_EQ(n->_curNumber, 10);
  n->_duration = -1.5f;  // both negative: the usual 30 steps, each wait counting as 0
  n->_rollingDuration = -0.05f;
  n->Change(0, 100);
  EXPECT_EQ(n->_speed, 4);
  Roll(n, 24);
  EXPECT_EQ(n->_curNumber, 100);
  EXPECT_FALSE(n->_isJumping);
}

TEST_F(JumpingNumberTextTest, DigitsAndSpareRoll) {
  JumpingNumberText* n = Make(5, -1, true);
  n->SetNumber(-45, false);
  EXPECT_EQ(n->_numbers[0]->GetText(), "5");
  EXPECT_EQ(n->_numbers[1]->GetText(), "4");
  EXPECT_EQ(n->_numbers[2]->GetText(), "-");
  EXPECT_EQ(n->_numbers[3]->GetText(), "0");
  EXPECT_FALSE(n->_numbers[3]->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(n->_unactiveNumbers[0]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(n->_parentLayout->GetMinWidth(), 90);
  n->SetNumber(1234567, false);
  EXPECT_EQ(Shown(n), "34567");

  n->SetNumber(10, false);
  n->_speed = 1;
  Text* oldOnes = n->_numbers[0].Get();
  Text* spareOnes = n->_unactiveNumbers[0].Get();
  Text* tens = n->_numbers[1].Get();
  n->SetNumber(11, true);
  EXPECT_EQ(n->_numbers[0].Get(), spareOnes);  // rolled in: the two swapped roles
  EXPECT_EQ(n->_unactiveNumbers[0].Get(), oldOnes);
  EXPECT_EQ(n->_numbers[1].Get(), tens);  // unchanged digit: no roll
  EXPECT_EQ(spareOnes->GetRectTransform()->GetAnchoredPosition(), (Vector2{100, -40}));
  EXPECT_EQ(n->_tweener.size(), 2u);
  Step(kFrame);  // the 0.05 s roll is over
  EXPECT_EQ(spareOnes->GetRectTransform()->GetAnchoredPosition(), (Vector2{100, 0}));
  EXPECT_EQ(oldOnes->GetRectTransform()->GetAnchoredPosition(), (Vector2{100, 40}));
  EXPECT_EQ(Shown(n), "11");
}

TEST_F(JumpingNumberTextTest, MissingSparesAndNullEntriesAreSkipped) {
  JumpingNumberText* n = Make(4, 2);
  n->_numbers[3] = nullptr;
  n->Change(0, 1234);
  Roll(n, 40);
  EXPECT_EQ(n->_curNumber, 1234);
  EXPECT_EQ(n->_numbers[2]->GetText(), "2");  // no spare: shown without rolling
  EXPECT_EQ(Shown(n), "234");
}

}  // namespace
