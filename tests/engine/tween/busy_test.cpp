// A playing tween (a delayed one too) keeps a sleeping frame loop awake; a finished or paused one not.
#include "tween_fixture.hpp"

using namespace engine;
using tween_test::TweenFixture;

TEST_F(TweenFixture, APlayingTweenKeepsTheWorldAwakeUntilItEnds) {
  EXPECT_FALSE(tweens.Busy());
  EXPECT_DOUBLE_EQ(engine.IdleTime(1), 1);
  TweenHandle t = DOScale(node, 2.f, 0.5f).SetDelay(0.3f);
  EXPECT_TRUE(tweens.Busy());
  EXPECT_DOUBLE_EQ(engine.IdleTime(1), 0);
  Frames(3);
  EXPECT_TRUE(tweens.Busy()) << "past its delay, still moving";
  t.Pause();
  EXPECT_FALSE(tweens.Busy()) << "paused: nothing moves";
  t.Play();
  Frames(6);
  EXPECT_FALSE(tweens.Busy());
  EXPECT_DOUBLE_EQ(engine.IdleTime(1), 1);
}
