/*
 * Checks the easing curves through EaseValue and EaseName: their exact end points for the whole
 * enum, then known values in between.
 */
#include "platform/uikit/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Platform::Ease;

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Relies on the enum counting up from 0 with InOutBounce last; a curve added after it would be
  // skipped.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    auto ease = static_cast<Ease>(e);
    EXPECT_EQ(Platform::EaseValue(ease, 0), 0.0f) << Platform::EaseName(ease);
    EXPECT_EQ(Platform::EaseValue(ease, 1), 1.0f) << Platform::EaseName(ease);
    EXPECT_EQ(Platform::EaseValue(ease, -3), 0.0f);
    EXPECT_EQ(Platform::EaseValue(ease, 7), 1.0f);
    EXPECT_EQ(Platform::EaseValue(ease, NAN), 0.0f);
    EXPECT_FALSE(Platform::EaseName(ease).empty());
  }
}

TEST(EasingTest, MidpointValues) {
  struct Case {
    Ease ease;
    float t;
    float value;
  };
  // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75; InBack dips below zero there, so results must not be
  // clamped to [0, 1].
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::InOutExpo, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Platform::EaseValue(c.ease, c.t), c.value, 1e-6) << Platform::EaseName(c.ease);
  EXPECT_EQ(Platform::kDefaultEase, Ease::OutQuad);
}

}  // namespace
