/*
 * Runs the object shortcuts inside real engine frames instead of calling Update directly, so the
 * frame hook, the time scale and object destruction all take part. Step advances one frame by the
 * given seconds.
 */
#include "platform/uikit/Tweens.h"

#include "platform/engine/Time.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

class TweensTest : public UiTest {};

TEST_F(TweensTest, ShortcutsRunInTheFrameOnGameTimeAndStopWithTheirTarget) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* box = MakeRect("Box", canvas, {10, 10});
  Step(0.25);
  Tween move = Tweens::DOAnchorPos(box, {100, 0}, 1.0f).SetEase(Ease::Linear);
  Tween scale = Tweens::DOScale(box, 3.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  Step(0.25);
  EXPECT_FLOAT_EQ(box->GetAnchoredPosition().x, 25);
  Time::SetTimeScale(0);
  Step(0.25);
  EXPECT_FLOAT_EQ(box->GetAnchoredPosition().x, 25);  // game time stands still
  // Two real-time steps make 0.5 s, halfway from scale 1 to 3.
  EXPECT_FLOAT_EQ(box->GetLocalScale().x, 2);         // real time goes on
  Time::SetTimeScale(1);
  Object::Destroy(box->GetGameObject());
  Step(0.25);  // destroyed at the end of this frame
  // Without the target check this step would bring scale to its full 1 s and complete it, so it
  // must find the object dead.
  Step(0.25);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(move.IsComplete());
}

TEST_F(TweensTest, KillByIdAndCompleteFromCode) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* box = MakeRect("Box", canvas, {10, 10});
  int done = 0;
  Tweens::DOSizeDelta(box, {50, 50}, 2.0f).SetId("grow").OnComplete([&] { ++done; });
  Step(0.1);
  // Only 0.1 s of 2 s has run; completing by id still writes the end size and fires the callback
  // once.
  EXPECT_EQ(Tweens::Kill("grow", true), 1);
  EXPECT_EQ(box->GetSizeDelta(), (Vector2{50, 50}));
  EXPECT_EQ(done, 1);
}

}  // namespace
