#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "tween_fixture.hpp"

using namespace engine;
using tween_test::ExpectNear;

namespace {
class Tweens : public tween_test::TweenFixture {};
}  // namespace

TEST_F(Tweens, MoveEndsExactlyOnItsLastFixedStep) {
  struct Case {
    float duration, dt;
    int steps;
  } cases[] = {{1.f, 0.1f, 10}, {0.3f, 0.1f, 3}, {1.f, 1 / 60.f, 60}, {0.5f, 1 / 30.f, 15}, {0.25f, 0.1f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.duration << "s at " << c.dt);
    node->SetAnchoredPosition({0, 0});
    int completed = 0;
    TweenHandle h = DOAnchorPos(node, {100.f, -50.f}, c.duration).SetEase(Ease::Linear).OnComplete([&] {
      ++completed;
      // The final value is in place when the callback runs.
      EXPECT_EQ(node->anchoredPosition(), (Vec2{100.f, -50.f}));
    });
    Frames(c.steps - 1, c.dt);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_LT(node->anchoredPosition().x, 100.f);
    EXPECT_EQ(completed, 0);
    Frames(1, c.dt);
    EXPECT_EQ(node->anchoredPosition(), (Vec2{100.f, -50.f}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
  }
}

TEST_F(Tweens, EaseShapesTheWayAndEveryNodePropertyHasAShortcut) {
  Node* parent = node;
  parent->SetAnchoredPosition({200, 0});
  Node* child = parent->CreateChild("child");
  DOLocalMoveX(child, 40, 1).SetEase(Ease::OutQuad);
  DOMove(child, {0, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(1);  // world space, after the first
  DOScale(parent, 2.f, 1).SetEase(Ease::Linear);
  DOLocalRotateZ(child, 360, 1).SetEase(Ease::Linear);  // euler numbers: a full turn
  DOSizeDelta(child, {50, 10}, 1).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(child->localPosition().x, 30, 1e-3);  // OutQuad at half time is 3/4 of the way
  ExpectNear(parent->localScale(), {1.5f, 1.5f, 1.5f});
  EXPECT_NEAR(child->localEulerAngles().z, 180, 1e-3);
  ExpectNear(child->sizeDelta(), {75, 55});
  Frames(5);
  EXPECT_EQ(child->localPosition().x, 40);
  EXPECT_EQ(child->localEulerAngles().z, 360);
  Frames(10);
  ExpectNear(child->worldPosition(), {0, 0, 0});
}

TEST_F(Tweens, DelayedTweenReadsItsStartWhenItStarts) {
  node->SetAnchoredPosition({0, 0});
  bool started = false;
  TweenHandle h =
      DOAnchorPosX(node, 100, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
  Frames(3, 0.125f);  // 0.375 s: still waiting, and someone else moves the node meanwhile
  EXPECT_FALSE(started);
  node->SetAnchoredPosition({20, 0});
  Frames(1, 0.125f);  // 0.5 s: the delay is over; the move starts from where the node is now
  EXPECT_TRUE(started);
  EXPECT_EQ(node->anchoredPosition().x, 20);
  Frames(1, 0.125f);
  EXPECT_NEAR(node->anchoredPosition().x, 20 + 80 * 0.125f, 1e-3);
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.125f);
  Frames(7, 0.125f);
  EXPECT_EQ(node->anchoredPosition().x, 100);
}

TEST_F(Tweens, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float atHalfOfSecondPass, atEnd;
  } cases[] = {
      {LoopType::Restart, 2, 50, 100},
      {LoopType::Yoyo, 2, 50, 0},  // back where it began
      {LoopType::Yoyo, 3, 50, 100},
      {LoopType::Incremental, 3, 150, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " x" << c.loops);
    node->SetLocalScale({0, 1, 1});
    int steps = 0, completes = 0;
    TweenHandle h = DOScaleX(node, 100, 1)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete([&] { ++completes; });
    Frames(10);
    EXPECT_EQ(steps, 1);
    Frames(5);
    EXPECT_NEAR(node->localScale().x, c.atHalfOfSecondPass, 1e-3);
    Frames(10 * c.loops - 15);
    EXPECT_EQ(node->localScale().x, c.atEnd);
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(Tweens, RestartLoopSnapsBackToTheStartAtEachPass) {
  node->SetLocalScale({0, 1, 1});
  DOScaleX(node, 10, 0.3f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
  std::vector<float> seen;
  for (int i = 0; i < 9; ++i) {
    engine.Step(0.1f);
    seen.push_back(std::round(node->localScale().x * 1000) / 1000);
  }
  // Float steps never add up to exactly 0.3: the pass boundary still lands on its frame.
  EXPECT_EQ(seen, (std::vector<float>{3.333f, 6.667f, 0, 3.333f, 6.667f, 0, 3.333f, 6.667f, 10}));
}

TEST_F(Tweens, InfiniteYoyoKeepsGoingWithinItsRange) {
  TweenHandle h = DOAnchorPosY(node, 10, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  for (int i = 0; i < 200; ++i) {
    engine.Step(0.037f);
    ASSERT_GE(node->anchoredPosition().y, -1e-4f);
    ASSERT_LE(node->anchoredPosition().y, 10 + 1e-4f);
  }
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_TRUE(std::isinf(h.Duration()));
  EXPECT_EQ(h.CompletedLoops(), static_cast<int>(200 * 0.037f / 0.5f));
  h.Complete();  // has no end: ignored
  EXPECT_TRUE(h.IsActive());
}

TEST_F(Tweens, RelativeUnscaledAndTimeScale) {
  node->SetAnchoredPosition({20, 0});
  DOAnchorPosX(node, 30, 1).SetRelative().SetEase(Ease::Linear);
  Node* other = engine.sceneRoot()->CreateChild("other");
  TweenHandle unscaled = DOScaleX(other, 2, 1).SetUpdate(true).SetEase(Ease::Linear);
  engine.timeScale = 0;  // the game is paused: only the unscaled tween moves
  Frames(5);
  EXPECT_EQ(node->anchoredPosition().x, 20);
  EXPECT_NEAR(other->localScale().x, 1.5f, 1e-4);
  engine.timeScale = 2;
  Frames(5);
  EXPECT_EQ(node->anchoredPosition().x, 50);
  EXPECT_EQ(other->localScale().x, 2);
  tweens.timeScale = 0.5f;
  node->SetLocalScale({1, 1, 1});
  DOScaleY(node, 2, 1).SetEase(Ease::Linear);
  Frames(1);  // 0.1 s x engine 2 x manager 0.5
  EXPECT_NEAR(node->localScale().y, 1.1f, 1e-4);
}

TEST_F(Tweens, KillCompleteRewindRestartPause) {
  node->SetAnchoredPosition({0, 0});
  int completes = 0, kills = 0;
  auto make = [&] {
    node->SetAnchoredPosition({0, 0});
    return DOAnchorPosX(node, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] {
      ++kills;
    });
  };

  TweenHandle h = make();
  Frames(3);
  h.Kill();  // stays where it is, no completion
  Frames(1);
  EXPECT_NEAR(node->anchoredPosition().x, 30, 1e-3);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(h.IsActive());
  h.Kill();
  EXPECT_EQ(kills, 1);

  h = make();
  Frames(3);
  h.Kill(true);  // jumps to the end first
  EXPECT_EQ(node->anchoredPosition().x, 100);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 2);

  h = make();
  h.Complete();  // before it even started
  EXPECT_EQ(node->anchoredPosition().x, 100);
  EXPECT_EQ(completes, 2);
  EXPECT_FALSE(h.IsActive());

  h = make().SetAutoKill(false);
  Frames(4);
  h.Pause();
  Frames(3);
  EXPECT_NEAR(node->anchoredPosition().x, 40, 1e-3);
  EXPECT_FALSE(h.IsPlaying());
  h.Play();
  Frames(6);
  EXPECT_EQ(node->anchoredPosition().x, 100);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_TRUE(h.IsActive());  // kept for a replay
  EXPECT_EQ(tweens.PlayingCount(), 0u);
  h.Rewind();
  EXPECT_EQ(node->anchoredPosition().x, 0);
  Frames(2);
  EXPECT_EQ(node->anchoredPosition().x, 0);  // rewound tweens wait paused
  h.Restart();
  Frames(5);
  EXPECT_NEAR(node->anchoredPosition().x, 50, 1e-3);
  h.Goto(0.8f);
  EXPECT_NEAR(node->anchoredPosition().x, 80, 1e-3);
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(completes, 3);
  h.Kill();
  EXPECT_EQ(kills, 4);  // one each: Kill, Kill(true), the auto-kill after Complete, this Kill
}

TEST_F(Tweens, FromStartsAtTheGivenValueAtOnce) {
  node->SetLocalScale({1, 1, 1});
  DOScale(node, 0.f, 0.5f).From().SetDelay(0.2f).SetEase(Ease::Linear);
  ExpectNear(node->localScale(), {0, 0, 0});  // no frame of the full size during the delay
  Frames(2);
  ExpectNear(node->localScale(), {0, 0, 0});
  Frames(5);
  ExpectNear(node->localScale(), {1, 1, 1});
}

TEST_F(Tweens, PathWalksItsWaypointsAtEvenSpeed) {
  node->SetAnchoredPosition({0, 0});
  std::vector<Vec3> points{{100, 0, 0}, {100, 100, 0}};
  DOLocalPath(node, points, 1).SetEase(Ease::Linear);
  Frames(5);
  ExpectNear(node->localPosition(), {100, 0, 0});
  Frames(2);
  ExpectNear(node->localPosition(), {100, 40, 0});
  Frames(3);
  EXPECT_EQ(node->localPosition(), (Vec3{100, 100, 0}));

  // A curve through the same corner: it passes the middle waypoint at half way (the halves are mirror
  // images) and bulges outside the straight corner before it.
  node->SetAnchoredPosition({0, 0});
  DOLocalPath(node, points, 1, PathType::CatmullRom).SetEase(Ease::Linear);
  Frames(3);
  Vec3 early = node->localPosition();
  EXPECT_LT(early.y, 0);  // swings out below the straight line before turning
  Frames(2);
  ExpectNear(node->localPosition(), {100, 0, 0}, 0.5f);
  Frames(5);
  EXPECT_EQ(node->localPosition(), (Vec3{100, 100, 0}));

  TweenPath path({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}}, PathType::Linear);
  EXPECT_FLOAT_EQ(path.Length(), 20);
  ExpectNear(path.Evaluate(1.1f), {10, 12, 0});  // an overshooting ease carries on along the last piece
}

TEST_F(Tweens, GetterSetterTweensFadeAndColour) {
  Color colour{1, 0, 0, 1};
  float fill = 0;
  DOFade([&] { return colour; }, [&](Color c) { colour = c; }, 0.f, 1).SetEase(Ease::Linear);
  DOTween::To([&] { return fill; }, [&](float f) { fill = f; }, 1.f, 0.5f).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4);
  EXPECT_EQ(fill, 1);
  colour.g = 1;  // someone changes the colour: a fade only touches alpha
  Frames(5);
  EXPECT_EQ(colour, (Color{1, 1, 0, 0}));

  DOColor([&] { return colour; }, [&](Color c) { colour = c; }, Color{0, 0, 1, 1}, 1, node)
      .SetEase(Ease::Linear);
  Frames(5);
  EXPECT_NEAR(colour.r, 0.5f, 1e-4);
  EXPECT_NEAR(colour.b, 0.5f, 1e-4);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4);
}

TEST_F(Tweens, BadInputGivesEmptyHandlesOrSaneDefaults) {
  Log::SetConsoleLevel(LogType::Error);
  Log::ClearHistory();
  TweenHandle none = DOAnchorPos(nullptr, {1, 1}, 1).SetEase(Ease::OutBack).OnComplete([] { FAIL(); });
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.IsActive());
  none.Kill();
  EXPECT_TRUE(Log::HistoryContains("DOAnchorPos: no node"));
  // A negative duration and zero loops are logged and read as "at once" and "once".
  TweenHandle instant = DOScaleX(node, 3, -1).SetLoops(0);
  Frames(1);
  EXPECT_EQ(node->localScale().x, 3);
  EXPECT_FALSE(instant.IsActive());
  EXPECT_TRUE(Log::HistoryContains("not a time"));
  EXPECT_EQ(DOTween::To(
                std::function<float()>{}, [](float) {}, 1.f, 1)
                .tween(),
            nullptr);
  Log::SetConsoleLevel(LogType::Information);
}
