/*
 * Checks the easing curves as pure functions of progress, with no engine or tween running. One
 * test sweeps a table of curves for the end points, clamping and the name round trip, and another
 * compares single points with values worked out by hand. The last samples the curves that leave
 * the 0 to 1 range on purpose.
 */
#include "engine/tween/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::Easing;

namespace {
// Kept by hand: a curve left out of this list is not covered by the sweep below.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};
}  // namespace

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(Easing::Name(e)));
    EXPECT_NEAR(Easing::Evaluate(e, 0), 0, 1e-6);
    EXPECT_NEAR(Easing::Evaluate(e, 1), 1, 1e-6);
    // Out of range progress is clamped, never extrapolated.
    EXPECT_NEAR(Easing::Evaluate(e, -0.5f), 0, 1e-6);
    EXPECT_NEAR(Easing::Evaluate(e, 1.5f), 1, 1e-6);
    EXPECT_EQ(Easing::FromName(Easing::Name(e)), e);
  }
  EXPECT_FALSE(Easing::FromName("OutWobble").has_value());
}

// The InOut rows come from the half curves: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and
// InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375. InBounce mirrors OutBounce, 1 - 0.765625 =
// 0.234375.
TEST(Easing, KnownMidpoints) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBack, 0.5f, 0.5f},
      // InBack with the standard overshoot 1.70158: t^2 ((s + 1) t - s).
      {Ease::InBack, 0.3f, 0.09f * (2.70158f * 0.3f - 1.70158f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Easing::Name(c.ease)));
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5);
  }
}

TEST(Easing, BackAndElasticOvershoot) {
  // OutBack passes 1 on the way (still above it at t = 0.7) and peaks at 1.1 near t = 0.58.
  float peak = 0, peakT = 0;
  // Steps of 0.01 can miss the true peak slightly, hence the loose tolerances below.
  for (int i = 0; i <= 100; ++i) {
    float t = i / 100.f, v = Easing::Evaluate(Ease::OutBack, t);
    if (v > peak) peak = v, peakT = t;
  }
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.f);
  EXPECT_NEAR(peak, 1.1f, 0.01f);
  EXPECT_NEAR(peakT, 0.58f, 0.015f);
  // InBack dips below 0 first; a bigger overshoot dips deeper.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.f);
  // The third argument replaces the default 1.70158: 0.09 * (4 * 0.3 - 3) = -0.162, against about
  // -0.080.
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.f), Easing::Evaluate(Ease::InBack, 0.3f));
  float elasticMax = 0;
  for (int i = 0; i <= 100; ++i)
    elasticMax = std::max(elasticMax, Easing::Evaluate(Ease::OutElastic, i / 100.f));
  EXPECT_GT(elasticMax, 1.f);
}
