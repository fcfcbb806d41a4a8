// The effect pool with the shipped effects: GoldExplode and Effect_Steam play their particle emitters
// and come back to the pool once those have stopped; instances are reused, never destroyed.
#include "engine/particles/particle_system.hpp"
#include "shop_fixture.hpp"
#include "windows/effect_handler.hpp"
#include "windows/effect_manager.hpp"

namespace ui_test {
namespace {

class Effects : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // The run's effect pool, which the assembly put on the persistent root.
    manager = EffectManager::Instance;
    ASSERT_TRUE(manager);
    Frame();
    ASSERT_EQ(manager->nameToEffect.size(), 2u);
    place = canvas->CreateChild("Portrait");
  }
  void TearDown() override {
    ShopFixture::TearDown();
    EXPECT_EQ(EffectManager::Instance, nullptr);
  }
  EffectManager* manager = nullptr;
  engine::Node* place = nullptr;
};

TEST_F(Effects, ASecondRequestWhileTheFirstPlaysMakesASecondInstanceAndBothAreReused) {
  engine::Node* first = manager->GetEffect("GoldExplode");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "GoldExplode");
  first->SetParent(place);
  Run(0.1f);
  engine::Node* second = manager->GetEffect("GoldExplode");
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  second->SetParent(place);
  EXPECT_TRUE(first->activeSelf() && second->activeSelf());
  EXPECT_GT(first->Find("Sparks")->GetComponent<engine::ParticleSystem>()->particleCount(), 0u);

  Run(1.5f);
  for (engine::Node* fx : {first, second}) {
    EXPECT_FALSE(fx->activeSelf()) << "back in the pool once its sparks died out";
    EXPECT_EQ(fx->parent(), manager->node());
  }
  EXPECT_EQ(manager->EffectPool["GoldExplode"].size(), 2u);

  engine::Node* a = manager->GetEffect("GoldExplode");
  engine::Node* b = manager->GetEffect("GoldExplode");
  EXPECT_TRUE((a == first && b == second) || (a == second && b == first))
      << "the pool's instances are reused";
  EXPECT_TRUE(a->activeSelf() && b->activeSelf());
  EXPECT_TRUE(manager->EffectPool["GoldExplode"].empty());
  Run(1.f / 60.f);
  EXPECT_GT(a->Find("Sparks")->GetComponent<engine::ParticleSystem>()->particleCount(), 0u) << "plays again";
  EXPECT_EQ(manager->node()->childCount(), 2u) << "no third instance was made";
}

TEST_F(Effects, SteamRisesForAboutASecondAndAHalfThenReturns) {
  engine::Node* steam = manager->GetEffect("Effect_Steam");
  ASSERT_TRUE(steam);
  steam->SetParent(place);
  auto* puff = steam->Find("Puff")->GetComponent<engine::ParticleSystem>();
  Run(0.8f);
  ASSERT_GT(puff->particleCount(), 10u);
  float meanY = 0;
  for (const auto& p : puff->particles()) meanY += p.position.y;
  EXPECT_GT(meanY / static_cast<float>(puff->particleCount()), 20.f) << "the puff rises";
  EXPECT_TRUE(steam->activeSelf());
  Run(2.5f);
  EXPECT_FALSE(steam->activeSelf());
  EXPECT_EQ(manager->EffectPool["Effect_Steam"].size(), 1u);
  EXPECT_TRUE(manager->EffectPool["GoldExplode"].empty());
  EXPECT_EQ(manager->GetEffect("Effect_Steam"), steam);
}

TEST_F(Effects, AnIdleEffectTakenAwayAndFreedIsForgotten) {
  // A caller that kept its pointer after the effect went back moves it away, and the place goes.
  engine::Node* kept = manager->GetEffect("GoldExplode");
  ASSERT_TRUE(kept);
  manager->ReturnPool(kept);
  kept->SetParent(place);
  place->Destroy();
  Frame();
  engine::Node* fresh = manager->GetEffect("GoldExplode");  // reads the pool's entries
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->activeSelf());
  EXPECT_EQ(fresh->parent(), manager->node());
  manager->ReturnPool(fresh);
  EXPECT_EQ(manager->EffectPool["GoldExplode"].size(), 1u) << "only the live instance is pooled";

  // An emitter of a playing effect destroyed on its own counts as stopped: the effect still returns.
  engine::Node* steam = manager->GetEffect("Effect_Steam");
  ASSERT_TRUE(steam);
  Frame();
  steam->Find("Puff")->Destroy();
  Run(0.1f);
  EXPECT_FALSE(steam->activeSelf());
  EXPECT_EQ(manager->EffectPool["Effect_Steam"].size(), 1u);
}

TEST_F(Effects, UnknownNamesGiveNothingAndASecondManagerLeaves) {
  EXPECT_EQ(manager->GetEffect("Fireworks"), nullptr);
  EXPECT_TRUE(engine::Log::HistoryContains("no effect named 'Fireworks'"));
  ASSERT_TRUE(Add("UI/EffectManager", world->sceneRoot()));
  Frame();
  EXPECT_EQ(EffectManager::Instance, manager);
  EXPECT_TRUE(world->sceneRoot()->GetComponentsInChildren<EffectManager>(true).empty());
  // An effect handed back twice is pooled once.
  engine::Node* fx = manager->GetEffect("GoldExplode");
  manager->ReturnPool(fx);
  manager->ReturnPool(fx);
  EXPECT_EQ(manager->EffectPool["GoldExplode"].size(), 1u);
}

}  // namespace
}  // namespace ui_test
