// Tweens never touch a destroyed object, and callbacks may kill or start tweens at any moment.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tween_fixture.hpp"

using namespace engine;

namespace {
class TweenLifetime : public tween_test::TweenFixture {};

// Destroys its own node in Update, before the tween phase of the same frame.
struct SelfDestruct : ComponentT<SelfDestruct> {
  bool armed = false;
  void Update() override {
    if (armed) node()->Destroy();
  }
};

struct Holder : ComponentT<Holder> {
  float value = 0;
};
}  // namespace

TEST_F(TweenLifetime, DestroyedNodeKillsItsTweensSilently) {
  Node* victim = node->CreateChild("victim");
  auto* bomb = victim->AddComponent<SelfDestruct>();
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  TweenHandle move = DOAnchorPos(victim, {100, 100}, 1).OnUpdate(count).OnComplete(count).OnKill(count);
  TweenHandle spin = DOLocalRotateZ(victim, 90, 1).SetLoops(-1, LoopType::Yoyo).OnKill(count);
  TweenHandle path = DOPath(victim, {{0, 50, 0}, {50, 50, 0}}, 1, PathType::CatmullRom);
  TweenHandle survivor = DOScale(node, 2.f, 1);
  Frames(3);
  ASSERT_EQ(callbacks, 3);  // three updates of the move
  bomb->armed = true;
  engine.Step(0.1f);  // destroyed in Update: the tween phase of this frame already leaves it alone
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(engine.sceneRoot()->Find("box/victim"), nullptr);
  Frames(10);
  EXPECT_EQ(callbacks, 3);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(spin.IsActive());
  EXPECT_FALSE(path.IsActive());
  EXPECT_FALSE(survivor.IsActive());  // completed normally
  EXPECT_EQ(node->localScale().x, 2);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, NodeDestroyedBetweenFramesAndComponentTargets) {
  Node* victim = node->CreateChild("victim");
  auto* holder = victim->AddComponent<Holder>();
  bool touched = false;
  TweenHandle byComponent = DOTween::To([holder] { return holder->value; },
                                        [holder, &touched](float v) {
                                          holder->value = v;
                                          touched = true;
                                        },
                                        1.f, 1, holder)
                                .SetDelay(0.5f);
  TweenHandle byToken = DOTween::To([victim] { return victim->anchoredPosition().x; },
                                    [victim](float x) {
                                      victim->SetAnchoredPosition({x, 0});
                                    },
                                    50.f, 1, victim->LifeToken())
                            .SetLoops(-1, LoopType::Yoyo);
  Frames(2);
  holder->Destroy();  // the component goes, its node stays
  Frames(10);
  EXPECT_FALSE(touched);
  EXPECT_FALSE(byComponent.IsActive());
  EXPECT_TRUE(byToken.IsActive());
  victim->Destroy();
  engine.FlushDestroyed();  // freed now: only the expired token is left to tell
  Frames(10);
  EXPECT_FALSE(byToken.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, KillByTargetOrIdLeavesTheOthers) {
  Node* other = engine.sceneRoot()->CreateChild("other");
  bool killedCallback = false;
  DOAnchorPosX(node, 10, 1);
  DOScale(node, 2.f, 1).OnKill([&] { killedCallback = true; });
  DOLocalRotateZ(other, 10, 1).SetId("spin");
  DOScale(other, 3.f, 1);
  Frames(1);
  EXPECT_TRUE(tweens.IsTweening(node));
  EXPECT_EQ(tweens.Kill(node), 2);
  EXPECT_TRUE(killedCallback);
  EXPECT_FALSE(tweens.IsTweening(node));
  EXPECT_EQ(tweens.ActiveCount(), 2u);
  EXPECT_EQ(DOTween::KillById("spin"), 1);
  EXPECT_EQ(tweens.Kill(other, true), 1);  // completes it
  EXPECT_EQ(other->localScale().x, 3);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, CallbacksMayStartKillAndClearTweens) {
  node->SetAnchoredPosition({0, 0});
  std::vector<std::string> log;
  // A chain: each completion starts the next move (which starts with the next frame).
  DOAnchorPosX(node, 100, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
    log.push_back("first");
    DOAnchorPosX(node, 0, 0.2f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("second"); });
  });
  // This one kills a tween that comes later in the same phase, and one created by itself.
  Node* other = engine.sceneRoot()->CreateChild("other");
  TweenHandle later;
  DOScaleY(other, 5, 0.2f).OnComplete([&] {
    later.Kill();
    DOScaleX(other, 9, 1).Kill();
  });
  later = DOScaleX(other, 4, 1).OnKill([&] { log.push_back("later killed"); });
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "later killed"}));
  EXPECT_EQ(node->anchoredPosition().x, 100);
  Frames(1);
  EXPECT_NEAR(node->anchoredPosition().x, 50, 1e-3);
  Frames(1);
  EXPECT_EQ(log.back(), "second");
  EXPECT_EQ(node->anchoredPosition().x, 0);
  EXPECT_NE(other->localScale().x, 9);

  // Clearing from inside a callback drops everything, the running tween included.
  int updates = 0;
  DOAnchorPosX(node, 10, 1).OnUpdate([&] {
    ++updates;
    tweens.Clear();
  });
  DOAnchorPosY(node, 10, 1).OnUpdate([&] { ++updates; });
  Frames(3);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenLifetime, AHandleCapturedByItsOwnCallbackIsLetGo) {
  std::weak_ptr<Tween> watch;
  {
    TweenHandle h = DOScale(node, 2.f, 0.2f);
    h.OnComplete([h] { EXPECT_TRUE(h.IsComplete()); });  // the tween now holds itself
    watch = h.tween();
  }
  Frames(3);
  EXPECT_TRUE(watch.expired());  // released once it left the manager
}

TEST(TweenWithoutEngine, EngineGoingDownRunsNoCallbacksAndNoEngineGivesEmptyHandles) {
  int calls = 0;
  {
    Engine engine;
    Node* n = engine.sceneRoot()->CreateChild("n");
    DOAnchorPosX(n, 10, 1).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
    DOTween::To([] { return 0.f; }, [&](float) {}, 1.f, 1).OnKill([&] { ++calls; });
    engine.Step(0.1f);
  }
  EXPECT_EQ(calls, 0);
  Log::SetConsoleLevel(LogType::Error);
  Node loose("loose");
  EXPECT_FALSE(DOAnchorPosX(&loose, 10, 1));
  EXPECT_FALSE(DOTween::Sequence().Append(DOScale(&loose, 2.f, 1)));
  EXPECT_EQ(loose.anchoredPosition().x, 0);
  Log::SetConsoleLevel(LogType::Information);
}
