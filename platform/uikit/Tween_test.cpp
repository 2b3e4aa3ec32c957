/*
 * Drives a TweenManager by hand with fixed time steps, so each expected value follows from
 * arithmetic rather than from a clock. Each test animates local variables through getter and
 * setter lambdas, then checks the values, the handle's state and the callbacks after chosen calls
 * to Update. Its first argument is the scaled delta and its second the unscaled one. The lambdas
 * capture locals by reference, so those locals must outlive every Update that can still run the
 * tween.
 */
#include "platform/uikit/Tween.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Platform;

TEST(TweenTest, ValueTweenFollowsEaseAfterDelayAndLandsOnEnd) {
  TweenManager m;
  float v = 10;
  int completions = 0;
  // The getter is not sampled here but when the delay ends, which is why the write to v below
  // changes the start value.
  Tween t = m.To([&] { return v; }, [&](float x) { v = x; }, 20.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  t.OnComplete([&] { ++completions; });
  m.Update(0.25f, 0.25f);
  EXPECT_EQ(v, 10);
  v = 0;  // moved during the delay: the tween starts from here
  m.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(v, 5);  // 0.25 s into the 1 s run
  // Now 0.75 s into the run from 0 to 20, hence 15.
  m.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(v, 15);
  EXPECT_TRUE(t.IsActive());
  // A step far beyond the end lands on exactly 20 without overshoot, and later updates must not
  // fire the callback again.
  m.Update(10, 10);
  EXPECT_EQ(v, 20);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  m.Update(1, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(m.ActiveCount(), 0);
}

TEST(TweenTest, DefaultEaseScaledTimeAndRealTimeMode) {
  TweenManager m;
  Vector2 a{0, 0}, b{0, 0};
  m.To([&] { return a; }, [&](Vector2 x) { a = x; }, Vector2{100, 0}, 1.0f);
  m.To([&] { return b; }, [&](Vector2 x) { b = x; }, Vector2{100, 0}, 1.0f).SetUpdate(true);
  m.Update(0.0f, 0.5f);  // time scale 0: only the real-time tween moves
  EXPECT_EQ(a.x, 0);
  // OutQuad is 1 - (1 - t)^2, so t = 0.5 gives 0.75 of the way to 100.
  EXPECT_FLOAT_EQ(b.x, 75);  // OutQuad at 0.5
  m.Update(0.5f, 0.0f);
  EXPECT_FLOAT_EQ(a.x, 75);
}

TEST(TweenTest, ZeroOrNegativeDurationJumpsToEndAfterDelay) {
  TweenManager m;
  float v = 0;
  m.To([&] { return v; }, [&](float x) { v = x; }, 7.0f, -0.03f).SetDelay(0.1f);
  m.Update(0.05f, 0.05f);
  EXPECT_EQ(v, 0);
  // The two steps add up to the delay exactly, and a tween without a positive duration finishes in
  // that same update.
  m.Update(0.05f, 0.05f);
  EXPECT_EQ(v, 7);
}

TEST(TweenTest, KillCompleteAndDeadTarget) {
  TweenManager m;
  float v = 0;
  std::string log;
  Tween k = m.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).OnComplete([&] { log += "k"; });
  k.Kill();
  Tween c = m.To([&] { return v; }, [&](float x) { v = x; }, 9.0f, 1.0f).SetDelay(5).OnComplete([&] { log += "c"; });
  c.Complete();  // during its delay: straight to the end
  EXPECT_EQ(v, 9);
  bool alive = true;
  float w = 0;
  Tween d = m.To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f).SetTarget([&] { return alive; });
  d.OnComplete([&] { log += "d"; });
  m.Update(0.5f, 0.5f);
  float halfway = w;
  alive = false;
  m.Update(0.5f, 0.5f);
  EXPECT_EQ(w, halfway);
  EXPECT_FALSE(d.IsActive());
  // A tween whose target died was killed, not completed, so a late Complete neither moves w nor
  // logs "d".
  d.Complete();
  EXPECT_EQ(log, "c");
  EXPECT_EQ(m.ActiveCount(), 0);
}

TEST(TweenTest, SequenceAppendJoinIntervalAndCallbacks) {
  TweenManager m;
  float a = 0, b = 0, c = 0;
  std::string log;
  Tween seq = m.Sequence();
  seq.Append(m.To([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
    log += "a";
  }));
  // Join starts with the previously appended tween, at 0 s. With its delay, b runs from 0.25 s to
  // 0.75 s, so the first second still ends with a.
  seq.Join(m.To([&] { return b; }, [&](float x) { b = x; }, 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f));
  seq.AppendInterval(1.0f);
  seq.AppendCallback([&] { log += "cb"; });
  seq.Append(m.To([&] { return c; }, [&](float x) { c = x; }, 1.0f, 1.0f).SetEase(Ease::Linear));
  seq.OnComplete([&] { log += "seq"; });
  // 1 s for a and b, 1 s of interval, 1 s for c; the callback sits at 2 s and takes no time.
  EXPECT_FLOAT_EQ(seq.Duration(), 3.0f);
  EXPECT_EQ(m.ActiveCount(), 1);  // children are driven by the sequence
  m.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  m.Update(0.5f, 0.5f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(log, "a");
  m.Update(1.0f, 1.0f);
  EXPECT_EQ(log, "acb");
  EXPECT_EQ(c, 0);
  m.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(c, 0.5f);
  seq.Complete();
  EXPECT_EQ(c, 1);
  EXPECT_EQ(log, "acbseq");
}

TEST(TweenTest, CallbackExceptionKillsOnlyThatTweenAndNewTweensWaitAFrame) {
  TweenManager m;
  float v = 0, w = 0;
  // The throw comes from the setter during Update; it must not escape or stop the tween made after
  // this one.
  Tween bad = m.To([&] { return v; }, [&](float) { throw std::runtime_error("boom"); }, 1.0f, 1.0f);
  Tween later;
  m.To([&] { return w; }, [&](float x) { w = x; }, 1.0f, 0.1f).OnComplete([&] {
    later = m.To([&] { return v; }, [&](float x) { v = x; }, 5.0f, 0.0f);
  });
  m.Update(0.2f, 0.2f);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(w, 1);
  EXPECT_TRUE(later.IsActive());
  EXPECT_EQ(v, 0);  // made inside the tweens phase: moves from the next one on
  m.Update(0.2f, 0.2f);
  EXPECT_EQ(v, 5);
}

}  // namespace
