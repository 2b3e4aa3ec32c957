// Easing curves, tweens eased by curves, and the animator's curves and events on the frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/uikit/AnimationCurve.h"
#include "platform/uikit/AnimationCurveJson.h"
#include "platform/uikit/Animator.h"
#include "platform/uikit/Tweens.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace Platform {
namespace {

using testing::UiTest;

// Each row names a curve, a time and the expected value. The quarter point of the ease shows the
// cubic: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
TEST(AnimationCurveTest, EvaluatesHermiteSegmentsStepsAndWrapModes) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve tangent({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)});
  AnimationCurve wide({Keyframe(0, 0, 1, 1), Keyframe(2, 2, 1, 1)});
  // The infinite out tangent alone makes the step; the second key's in tangent is 0.
  AnimationCurve step({Keyframe(0, 3, 0, inf), Keyframe(1, 7)});
  AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
  loop.SetPostWrapMode(WrapMode::Loop);
  // Different modes on the two sides show that each side uses its own. At -0.25 ping-pong folds to
  // 0.25, where Loop would have given 0.75.
  loop.SetPreWrapMode(WrapMode::PingPong);
  AnimationCurve ping = AnimationCurve::Linear(0, 0, 1, 1);
  ping.SetPostWrapMode(WrapMode::PingPong);
  struct Row {
    const char* what;
    const AnimationCurve& curve;
    float time, value;
  };
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  const AnimationCurve empty;
  const AnimationCurve single({Keyframe(4, 9)});
  const Row rows[] = {
      {"linear", linear, 0.25f, 0.25f},       {"ease in-out mid", ease, 0.5f, 0.5f},
      {"ease in-out quarter", ease, 0.25f, 0.15625f}, {"out tangent 2", tangent, 0.5f, 0.75f},
      {"segment of length 2", wide, 1, 1},    {"step holds the first value", step, 0.99f, 3},
      {"step reaches the second key", step, 1, 7}, {"clamped before", linear, -1, 0},
      {"clamped after", linear, 2, 1},        {"loop after", loop, 1.25f, 0.25f},
      {"ping-pong before", loop, -0.25f, 0.25f}, {"ping-pong after", ping, 1.25f, 0.75f},
      {"last key exactly", loop, 1, 1},       {"no keys", empty, 0.5f, 0},
      {"one key", single, -3, 9},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.curve.Evaluate(r.time), r.value, 1e-5f) << r.what;
}

TEST(AnimationCurveTest, KeysStaySortedAndUniqueInTime) {
  // Given out of order and with time 1 twice, leaving the keys at 0 and 1.
  AnimationCurve c({Keyframe(1, 10), Keyframe(0, 0), Keyframe(1, 99)});
  ASSERT_EQ(c.Length(), 2);
  EXPECT_EQ(c.GetKeys()[1].value, 10) << "the first of equal times stays";
  EXPECT_EQ(c.AddKey(0.5f, 5), 1);
  EXPECT_EQ(c.AddKey(0.5f, 6), -1);
  EXPECT_EQ(c.AddKey(std::nanf(""), 6), -1);
  // The times 0, 0.5 and 1 become 0.5, 1 and 2, so the moved key ends up at index 2.
  EXPECT_EQ(c.MoveKey(0, Keyframe(2, 20)), 2);
  EXPECT_EQ(c.GetKeys().front().time, 0.5f);
  EXPECT_EQ(c.MoveKey(0, Keyframe(1, 1)), -1) << "a time another key has";
  // Index 7 does not exist and changes nothing; the next call removes the key at 0.5, which leaves
  // two.
  c.RemoveKey(7);
  c.RemoveKey(0);
  EXPECT_EQ(c.Length(), 2);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 4).Evaluate(0.3f), 4);
}

TEST(AnimationCurveTest, TravelsThroughTheJsonMapperExactlyStepsIncluded) {
  AnimationCurve c({Keyframe(0, 0.1f, 0, std::numeric_limits<float>::infinity()), Keyframe(0.7f, 1.3f, -2.5f, 0)});
  c.SetPostWrapMode(WrapMode::PingPong);
  std::string text;
  ASSERT_TRUE(JsonMapper::ToJson(c, text));
  // The floats appear in short form, 0.1 rather than the digits of the widened double, and the
  // comparison further down requires them to read back exactly.
  EXPECT_EQ(text,
            "{\"keys\":[{\"time\":0.0,\"value\":0.1,\"inTangent\":0.0,\"outTangent\":\"Infinity\"},"
            "{\"time\":0.7,\"value\":1.3,\"inTangent\":-2.5,\"outTangent\":0.0}],\"preWrapMode\":0,\"postWrapMode\":2}");
  AnimationCurve back;
  ASSERT_TRUE(JsonMapper::FromJson(text, back));
  EXPECT_EQ(back, c);
  EXPECT_EQ(JsonMapper::FromJson("{\"keys\":[{\"outTangent\":\"big\"}]}", back).Message(),
            "keys[0].outTangent: expected a number or \"Infinity\"");
  EXPECT_EQ(JsonMapper::FromJson("{\"postWrapMode\":7}", back).Message(),
            "postWrapMode: expected a wrap mode (0 clamp, 1 loop, 2 ping-pong)");
  EXPECT_EQ(back, c) << "a failed read changes nothing";
  // SetKeys filters keys by time only, so a NaN value gets into the curve and has to be refused
  // when writing.
  AnimationCurve nan({Keyframe(0, std::nanf(""))});
  EXPECT_EQ(JsonMapper::ToJson(nan, text).Message(), "keys[0].value: not a finite number (JSON has no NaN or infinity)");
}

using CurveTweenTest = UiTest;

// The tweens run from 0 to 10 in one second. After 0.25 s the ease gives 0.15625 and so 1.5625,
// and the line to 0.5 gives 0.125 and so 1.25.
TEST_F(CurveTweenTest, TweensEasedByACurveMapTheirProgressThroughIt) {
  float a = 0, b = 0, c = 0;
  auto ease = std::make_shared<AnimationCurve>(AnimationCurve::EaseInOut(0, 0, 1, 1));
  // Reaches 1 at time 2, so progress 0.25 is looked up at 0.5 and gives 0.25.
  auto longer = std::make_shared<AnimationCurve>(AnimationCurve::Linear(0, 0, 2, 1));
  auto half = std::make_shared<AnimationCurve>(AnimationCurve::Linear(0, 0, 1, 0.5f));
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 10, 1).SetEase(ease);
  Tweens::To([&] { return b; }, [&](float v) { b = v; }, 10, 1).SetEase(longer);
  Tweens::To([&] { return c; }, [&](float v) { c = v; }, 10, 1).SetEase(half).SetEase(nullptr);
  Step(0.25);
  EXPECT_NEAR(a, 1.5625f, 1e-4f);
  EXPECT_NEAR(b, 2.5f, 1e-4f) << "a curve keyed over 0..2 is read at progress × 2";
  EXPECT_NEAR(c, 1.25f, 1e-4f) << "a null curve keeps the curve set before";
  // Brings the elapsed time to the full second, where the tweens complete.
  Step(0.75);
  EXPECT_FLOAT_EQ(a, 10);
  EXPECT_FLOAT_EQ(c, 5) << "the completion writes what the curve gives at the end";
}

// A field an animation clip drives, and what the late step saw of it.
class Driven : public Behaviour {
 public:
  // Outside the clip's range of 0 to 1, so a step in which no curve was applied would stand out.
  float value = -1;
  std::vector<float> seenLate;
  std::vector<std::string> events;
  void Awake() override {
    // Records the tag with the value at the moment of firing in hundredths, so "mid@50" means the
    // event saw 0.5.
    RegisterAnimationEvent("Mark", [this](const AnimationEvent& e) {
      events.push_back(e.stringParameter + "@" + std::to_string(static_cast<int>(std::lround(value * 100))));
    });
  }
  void LateUpdate() override { seenLate.push_back(value); }
};

// One object carries both the driven component and the animator. The clip moves value linearly
// from 0 to 1 in one second, so without wrapping value equals the clip time.
class AnimatorTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* go = GameObject::Create("Animated");
    driven = go->AddComponent<Driven>();
    animator = go->AddComponent<Animator>();
    clip = std::make_shared<AnimationClip>("clip");
    clip->SetCurve("", "value", AnimationCurve::Linear(0, 0, 1, 1),
                   [](GameObject& o, float v) { o.GetComponent<Driven>()->value = v; });
    // One event at each end and one in the middle, so both the start and the end of the clip are
    // covered.
    for (auto [t, tag] : {std::pair{0.0f, "start"}, {0.5f, "mid"}, {1.0f, "end"}}) {
      AnimationEvent e;
      e.functionName = "Mark";
      e.stringParameter = tag;
      clip->AddEvent(t, e);
    }
  }
  Driven* driven = nullptr;
  Animator* animator = nullptr;
  std::shared_ptr<AnimationClip> clip;
};

TEST_F(AnimatorTest, CurvesApplyBeforeTheLateStepAndEventsFireOnceAtTheirTimes) {
  animator->Play(clip);
  // Six steps cover 1.5 s: the clip ends with the fourth and the last two hold 1. The first late
  // step already sees 0.25, so the curve was applied before it, and the start event also fires
  // with 0.25 rather than 0.
  for (int i = 0; i < 6; ++i) Step(0.25);
  EXPECT_EQ(driven->seenLate, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1}));
  EXPECT_EQ(driven->events, (std::vector<std::string>{"start@25", "mid@50", "end@100"}));
  EXPECT_FALSE(animator->IsPlaying()) << "a clip that does not loop holds its end";
}

TEST_F(AnimatorTest, ALoopingClipWrapsAndFiresWhatItPassed) {
  clip->SetLooping(true);
  // Starts on the time of the middle event, which counts as passed.
  animator->Play(clip, 0.5f);
  Step(0.75);  // 0.5 -> 1.25: mid (start time), end, start
  // The curve is applied once per step, so the three events all see the final 0.25 and not the
  // value at their own times.
  EXPECT_EQ(driven->events, (std::vector<std::string>{"mid@25", "end@25", "start@25"}));
  EXPECT_FLOAT_EQ(animator->GetTime(), 0.25f);
  // A step of 0.25 s now advances the clip by 0.5.
  animator->speed = 2;
  Step(0.25);  // 0.25 -> 0.75
  EXPECT_EQ(driven->events.back(), "mid@75");
  animator->SetEnabled(false);
  Step(0.25);
  EXPECT_FLOAT_EQ(animator->GetTime(), 0.75f) << "a disabled animator stands still";
}

// Driven registers a handler for "Mark" alone, so the event named "Nobody" finds none. The step of
// 0.25 passes its time of 0.1, and the log line must name both the event and the object.
TEST_F(AnimatorTest, AnEventWithoutReceiverIsLogged) {
  AnimationEvent e;
  e.functionName = "Nobody";
  clip->AddEvent(0.1f, e);
  animator->Play(clip);
  Step(0.25);
  ASSERT_FALSE(m_logLines.empty());
  EXPECT_NE(m_logLines.back().find("AnimationEvent 'Nobody' on 'Animated' has no receiver"), std::string::npos);
}

}  // namespace
}  // namespace Platform
