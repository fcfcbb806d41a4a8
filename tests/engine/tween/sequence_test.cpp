/*
 * Checks that a sequence plays its tweens, gaps and callbacks as one timeline. Each test builds a
 * sequence, steps the engine by whole frames and compares the node and some counters with times
 * added up by hand. Children are placed while the sequence is built, and from then on the sequence
 * drives them, so the manager counts only the outermost one. Looping, rewinding, nesting and the
 * death of a target or owner are tested against that same timeline.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tween_fixture.hpp"

using namespace engine;

namespace {
class Sequences : public tween_test::TweenFixture {
 protected:
  // Starting at x = 0 and scale 1 lets a linear move to 100 read as a percentage of its time.
  void SetUp() override {
    node->SetAnchoredPosition({0, 0});
    node->SetLocalScale({1, 1, 1});
  }
  float x() const { return node->anchoredPosition().x; }
};

// An empty component, so that a link can die while its node lives on.
struct Owner : ComponentT<Owner> {};
}  // namespace

TEST_F(Sequences, AppendJoinIntervalAndCallbackOnOneTimeline) {
  std::vector<double> calledAt;
  int completed = 0;
  Sequence s = DOTween::Sequence();
  // Join starts together with the tween appended before it. The move runs 0-1 s and the scale
  // 0-0.5 s, the gap lasts until 1.5 s, where the callback sits, and the move back runs 1.5-2.5 s.
  s.Append(DOAnchorPosX(node, 100, 1).SetEase(Ease::Linear))
      .Join(DOScale(node, 2.f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { calledAt.push_back(engine.time()); })
      .Append(DOAnchorPosX(node, 0, 1).SetEase(Ease::Linear))  // starts from where the first one ended
      .OnComplete([&] { ++completed; });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  EXPECT_EQ(tweens.ActiveCount(), 1u);  // the nested tweens are the sequence's, not the manager's

  Frames(5);
  EXPECT_NEAR(x(), 50, 1e-3);
  EXPECT_EQ(node->localScale().x, 2);
  Frames(9);  // 1.4 s: in the interval
  EXPECT_EQ(x(), 100);
  EXPECT_TRUE(calledAt.empty());
  Frames(1);
  ASSERT_EQ(calledAt.size(), 1u);
  EXPECT_NEAR(calledAt[0], 1.5, 1e-6);
  Frames(5);
  EXPECT_NEAR(x(), 50, 1e-3);
  // 2.4 s, one frame short of the end, so completion must not have been reported yet.
  Frames(4);
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(calledAt.size(), 1u);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, InsertPrependAndTimedCallbacks) {
  std::vector<double> calledAt;
  Sequence s = DOTween::Sequence();
  // Insert takes an absolute time, and each prepend shifts what is already there: the scale goes
  // from 0.5 to 1.0 and then to 1.25, the callback from 0.25 to 0.75 and then to 1.0.
  s.Insert(0.5f, DOScaleX(node, 3, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, [&] { calledAt.push_back(engine.time()); })
      .Prepend(DOAnchorPosY(node, 10, 0.5f).SetEase(Ease::Linear))  // pushes everything 0.5 s later
      .PrependInterval(0.25f);
  // Now: move 0.25-0.75, callback at 1.0, scale 1.25-1.75.
  EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
  // A step of 0.25 is exact in binary, so the callback time can be compared with == below.
  Frames(1, 0.25f);
  EXPECT_EQ(node->anchoredPosition().y, 0);
  Frames(1, 0.25f);
  EXPECT_NEAR(node->anchoredPosition().y, 5, 1e-4);
  Frames(2, 0.25f);
  EXPECT_EQ(calledAt, (std::vector<double>{1.0}));
  EXPECT_EQ(node->localScale().x, 1);
  Frames(2, 0.25f);
  EXPECT_NEAR(node->localScale().x, 2, 1e-4);
  Frames(1, 0.25f);
  EXPECT_EQ(node->localScale().x, 3);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, RestartLoopsReplayChildrenAndCallbacks) {
  int atZero = 0, atEnd = 0, childDone = 0, passes = 0;
  Sequence s = DOTween::Sequence();
  s.InsertCallback(0, [&] { ++atZero; })
      .Append(DOAnchorPosX(node, 100, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++childDone; }))
      .AppendCallback([&] { ++atEnd; })
      .SetLoops(3)
      .OnStepComplete([&] { ++passes; });
  Frames(1);
  EXPECT_EQ(atZero, 1);
  // 0.5 s is both the end of pass one and the start of pass two. The callbacks at the end and at
  // zero both run in this frame, and the move is back at 0.
  Frames(4);
  EXPECT_EQ(atEnd, 1);
  EXPECT_EQ(childDone, 1);
  EXPECT_EQ(atZero, 2);  // the second pass began on the same frame
  EXPECT_EQ(x(), 0);
  Frames(3);  // 0.8 s: the move plays again from its start
  EXPECT_NEAR(x(), 60, 1e-3);
  // 1.5 s: the last pass stays at its end value and opens no fourth one, so atZero stops at 3.
  Frames(7);
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(atZero, 3);
  EXPECT_EQ(atEnd, 3);
  EXPECT_EQ(childDone, 3);
  EXPECT_EQ(passes, 3);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, YoyoPlaysTheTimelineBackwards) {
  std::vector<std::string> marks;
  Sequence s = DOTween::Sequence();
  s.Append(DOAnchorPosX(node, 100, 1).SetEase(Ease::Linear))
      .AppendCallback([&] { marks.push_back("middle"); })
      .Append(DOScaleX(node, 2, 1).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // Forward takes 0-2 s and back 2-4 s, so 1.5 s and 2.5 s show the same pose, and the callback at
  // 1 s is passed again at 3 s.
  Frames(15);
  EXPECT_EQ(x(), 100);
  EXPECT_NEAR(node->localScale().x, 1.5f, 1e-3);
  Frames(10);  // 2.5 s: half way back through the scale
  EXPECT_NEAR(node->localScale().x, 1.5f, 1e-3);
  EXPECT_EQ(x(), 100);
  Frames(10);
  EXPECT_NEAR(x(), 50, 1e-3);
  EXPECT_EQ(node->localScale().x, 1);
  Frames(5);
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(marks, (std::vector<std::string>{"middle", "middle"}));  // passed going and coming back
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, RewindCompleteRestartKill) {
  int called = 0, completed = 0;
  TweenHandle first = DOAnchorPosX(node, 100, 1).SetEase(Ease::Linear);
  // Both tweens are created at x = 0, but this one reads its start when its turn comes: it runs
  // from 100 to 300, which gives 200 at 1.5 s.
  TweenHandle second = DOAnchorPosX(node, 300, 1).SetEase(Ease::Linear);
  Sequence s = DOTween::Sequence();
  // Without SetAutoKill(false) the sequence would be gone after Complete, and Restart would have
  // nothing to replay.
  s.Append(first).Append(second).AppendCallback([&] { ++called; }).SetAutoKill(false).OnComplete([&] {
    ++completed;
  });
  Frames(15);
  EXPECT_NEAR(x(), 200, 1e-3);
  first.Pause();  // a nested tween is the sequence's to control
  second.Complete();
  EXPECT_NEAR(x(), 200, 1e-3);
  s.Rewind();  // the earliest tween's start wins
  EXPECT_EQ(x(), 0);
  Frames(3);
  EXPECT_EQ(x(), 0);
  // Jumping to the end still runs the callback that was not yet reached, and the completion, once
  // each.
  s.Complete();
  EXPECT_EQ(x(), 300);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(completed, 1);
  s.Restart();
  Frames(5);
  EXPECT_NEAR(x(), 50, 1e-3);
  // Killing the sequence also ends its children, and the node stays where it was.
  s.Kill();
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(second.IsActive());
  Frames(2);
  EXPECT_NEAR(x(), 50, 1e-3);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(Sequences, NestingAndWhatCannotJoin) {
  Log::SetConsoleLevel(LogType::Error);
  // Emptied so that the check below can match only messages logged by this test.
  Log::ClearHistory();
  TweenHandle running = DOScaleY(node, 2, 5);
  Frames(1);
  int innerDone = 0;
  Sequence inner = DOTween::Sequence();
  inner.Append(DOAnchorPosX(node, 100, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++innerDone; });
  Sequence outer = DOTween::Sequence();
  outer
      .Append(running)  // already playing: refused
      .Append(inner)
      .Append(DOAnchorPosY(node, 50, 0.5f).SetEase(Ease::Linear));
  inner.Append(outer);  // a loop of sequences: refused
  EXPECT_TRUE(Log::HistoryContains("playing or in another sequence"));
  // Only inner and the last move count, 0.5 s each; the refused tween adds neither time nor an
  // item.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.f);
  EXPECT_EQ(outer.tween()->itemCount(), 2u);
  Frames(5);
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(innerDone, 1);
  Frames(5);
  EXPECT_EQ(node->anchoredPosition().y, 50);
  EXPECT_TRUE(running.IsActive());  // it went on alone
  Log::SetConsoleLevel(LogType::Information);
}

TEST_F(Sequences, DeadChildIsSkippedAndALinkedSequenceDiesWithItsOwner) {
  Node* victim = node->CreateChild("victim");
  int called = 0;
  Sequence s = DOTween::Sequence();
  s.Append(DOAnchorPosX(victim, 100, 1)).Join(DOAnchorPosX(node, 100, 1).SetEase(Ease::Linear));
  s.AppendCallback([&] { ++called; });
  Frames(3);
  // Destroyed at 0.3 s: the joined move and the callback at 1 s still run as planned.
  victim->Destroy();
  Frames(8);
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(called, 1);

  auto* owner = node->AddComponent<Owner>();
  // Built while the owner is alive, so the last check needs no pointer to a destroyed component.
  TweenTarget ownerTarget(owner);
  Sequence linked = DOTween::Sequence().SetLink(owner);
  linked.AppendInterval(0.3f).AppendCallback([&] { ++called; });
  Frames(1);
  // At 0.1 s, before the callback at 0.3 s, so called must stay at 1.
  owner->Destroy();
  Frames(5);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(linked.IsActive());
  EXPECT_EQ(tweens.Kill(ownerTarget), 0);
}

TEST_F(Sequences, DelayedCallRunsOnceAfterItsTime) {
  int calls = 0;
  DOTween::DelayedCall(0.3f, [&] { ++calls; });
  Frames(2);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(5);
  EXPECT_EQ(calls, 1);
}
