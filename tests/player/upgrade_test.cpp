// The official-rank ladder: the rank reached and the levels to go, the portrait parts' grades, the
// promotion checks through Main, and claiming.
#include "player/upgrade.hpp"

#include <climits>
#include <functional>

#include "engine/core/engine.hpp"
#include "engine/render/image.hpp"
#include "player/rank_classes.hpp"
#include "player/upgrade_manager.hpp"
#include "player_fixture.hpp"
#include "tables/template_service.hpp"

namespace player_test {
namespace {

using Template::TemplateData::FameObject;

constexpr const char* kLadder =
    "id,fame,levelId\n"
    "1,童生,0\n"
    "2,秀才,5\n"
    "3,举人,15\n"
    "4,贡士,30\n";

class RankTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    Template::TemplateService::ResetInstance();
    UpgradeManager::ResetInstance();
  }
  void TearDown() override {
    PlayerFixture::TearDown();
    UpgradeManager::ResetInstance();
    Template::TemplateService::ResetInstance();
  }

  // The game with the ladder loaded, a manager with `pictures` pictures per set and the three parts.
  void StartRanks(const char* ladder = kLadder, int pictures = 4) {
    Template::TemplateService::Instance().Parse<FameObject>(ladder);
    StartGame();
    auto root = std::make_unique<engine::Node>("Ranks");
    manager = root->AddComponent<UpgradeManager>();
    for (int i = 0; i < pictures; ++i) {
      manager->character_head.push_back("head_" + std::to_string(i));
      manager->character_body.push_back("body_" + std::to_string(i));
      manager->fame.push_back("fame_" + std::to_string(i));
    }
    for (const char* set : {"character_head", "character_body", "fame"}) {
      engine::Node* part = root->CreateChild(set);
      part->CreateChild("Image")->AddComponent<engine::Image>();
      auto* upgrade = part->AddComponent<Upgrade>();
      upgrade->name = set;
      parts.push_back(upgrade);
    }
    engine->sceneRoot()->AddChild(std::move(root));
    manager->Init();
  }

  // Passes levels the way the level flow does: the entry life is paid, then NextLevel.
  void PassLevels(int count) {
    for (int i = 0; i < count; ++i) {
      store.SetInt(LivesSystem::LevelKey(main->levelId), 0);
      main->NextLevel();
    }
  }
  int UpgradeWindows() const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), "window UpgradeWindow"));
  }
  std::vector<int> Grades() const {
    std::vector<int> out;
    for (Upgrade* p : parts) out.push_back(p->gradeId);
    return out;
  }

  UpgradeManager* manager = nullptr;
  std::vector<Upgrade*> parts;
  // The effects the parts asked the run's effect pool for.
  std::vector<std::string> Effects() const {
    std::vector<std::string> out;
    for (const auto& c : recorder.calls)
      if (c.rfind("effect ", 0) == 0) out.push_back(c.substr(7));
    return out;
  }
};

TEST_F(RankTest, RankReachedAndLevelsToGo) {
  StartRanks();
  for (auto [passed, rank] : {std::pair{0, 0}, {4, 0}, {5, 1}, {14, 1}, {15, 2}, {29, 2}, {30, 3}, {500, 3}})
    EXPECT_EQ(manager->GetCurLevelId(passed), rank) << passed << " passed";
  // On level 4 (3 passed) two levels to go; on level 5 one; at and past the top nothing is higher.
  for (auto [level, toGo] :
       {std::pair{1, 1}, {2, 4}, {4, 2}, {5, 1}, {6, 10}, {15, 1}, {16, 15}, {30, 1}, {31, -1}, {999, -1}})
    EXPECT_EQ(manager->GetDiffer(level), toGo) << "level " << level;
  EXPECT_EQ(GameplayConstants::FamesNum, 4);
  EXPECT_EQ(manager->GetUpgradeSprite("fame", 2), "fame_2");
  EXPECT_EQ(manager->GetUpgradeSprite("fame", 4), "");
  EXPECT_TRUE(engine::Log::HistoryContains("the set 'fame' has no picture 4"));
  EXPECT_TRUE(manager->GetUpgradeSprites("hat").empty());
}

TEST_F(RankTest, AnEmptyOrMissingTableHasNoRank) {
  StartRanks("id,fame,levelId\n");
  EXPECT_EQ(manager->GetCurLevelId(0), -1);
  EXPECT_EQ(manager->GetDiffer(7), -1);
  EXPECT_EQ(GameplayConstants::FamesNum, 0);
  PassLevels(6);
  EXPECT_EQ(UpgradeWindows(), 0);
}

TEST_F(RankTest, AFreshPlayerHoldsTheFirstRank) {
  StartRanks();
  EXPECT_EQ(Grades(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(parts[0]->image->spritePath(), "head_0");
  EXPECT_EQ(parts[2]->image->spritePath(), "fame_0");
  EXPECT_EQ(UpgradeWindows(), 0);
  PassLevels(4);
  EXPECT_EQ(UpgradeWindows(), 0);
  PassLevels(1);  // 5 passed: 秀才
  EXPECT_EQ(UpgradeWindows(), 1);
  EXPECT_EQ(Grades(), (std::vector<int>{0, 0, 0})) << "the announcement alone changes no grade";
}

TEST_F(RankTest, PassingTwoThresholdsBeforeClaimingPromotesOnceToTheHigher) {
  StartRanks();
  PassLevels(15);
  EXPECT_EQ(UpgradeWindows(), 11) << "every level from the 5th on announces it again";
  main->Upgrade();
  EXPECT_EQ(Grades(), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(store.GetInt("Grade_character_head"), 2);
  EXPECT_EQ(store.GetInt("Grade_fame"), 2);
  EXPECT_EQ(parts[1]->image->spritePath(), "body_2");
  EXPECT_EQ(Effects(),
            (std::vector<std::string>{"Effect_Steam under character_head",
                                      "Effect_Steam under character_body", "Effect_Steam under fame"}));
  main->Upgrade();  // nothing more to claim
  EXPECT_EQ(Effects().size(), 3u);
  PassLevels(1);
  EXPECT_EQ(UpgradeWindows(), 11) << "claimed: no more announcements until the next rank";
}

TEST_F(RankTest, AnUnclaimedPromotionIsAnnouncedAgainAtStart) {
  store.SetInt(Main::kLevelIdKey, 6);
  store.SetInt("Grade_character_head", 0);
  StartRanks();
  EXPECT_EQ(UpgradeWindows(), 1);
  // The parts subscribe once however often they are initialised.
  manager->Init();
  EXPECT_EQ(main->checkUpgrades.size(), 3u);
  EXPECT_EQ(main->upgrades.size(), 3u);
}

TEST_F(RankTest, TheGradesComeBackFromTheStoreAndStopAtTheLastPicture) {
  store.SetInt(Main::kLevelIdKey, 40);
  store.SetInt("Grade_character_head", 1);
  store.SetInt("Grade_character_body", 1);
  store.SetInt("Grade_fame", 1);
  StartRanks(kLadder, 3);  // only three pictures per set for four ranks
  EXPECT_EQ(Grades(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(parts[0]->image->spritePath(), "head_1");
  main->Upgrade();
  EXPECT_EQ(Grades(), (std::vector<int>{2, 2, 2})) << "up to the last picture";
  main->Upgrade();
  EXPECT_EQ(Grades(), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(Effects().size(), 3u);
}

// A damaged level index is clamped into 0 ... Main::kMostLevels when it is read, so nothing that counts
// from it (the level shown, the levels to the next rank, the level advance) overflows.
TEST_F(RankTest, AStoredLevelOutsideItsRangeIsClampedWhenRead) {
  struct Case {
    const char* name;
    std::function<void(engine::KeyValueStore&)> store;
    int levelId;
  } cases[] = {
      {"INT_MAX", [](auto& s) { s.SetInt(Main::kLevelIdKey, INT_MAX); }, Main::kMostLevels},
      {"INT_MIN", [](auto& s) { s.SetInt(Main::kLevelIdKey, INT_MIN); }, 0},
      {"-1", [](auto& s) { s.SetInt(Main::kLevelIdKey, -1); }, 0},
      {"one above the most", [](auto& s) { s.SetInt(Main::kLevelIdKey, Main::kMostLevels + 1); },
       Main::kMostLevels},
      {"the most", [](auto& s) { s.SetInt(Main::kLevelIdKey, Main::kMostLevels); }, Main::kMostLevels},
      {"text", [](auto& s) { s.SetString(Main::kLevelIdKey, "41"); }, 0},
      {"a sound level", [](auto& s) { s.SetInt(Main::kLevelIdKey, 41); }, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.store(store);
    StartRanks();
    EXPECT_EQ(main->levelId, c.levelId);
    EXPECT_EQ(main->reallevelId, c.levelId + 1);
    EXPECT_EQ(manager->GetCurLevelId(main->levelId), c.levelId >= 30 ? 3 : c.levelId >= 15 ? 2 : 0);
    EXPECT_GE(manager->GetDiffer(main->reallevelId), -1);
    PassLevels(1);
    EXPECT_EQ(main->levelId, c.levelId + 1);
    EXPECT_EQ(store.GetInt(Main::kLevelIdKey), c.levelId + 1);
  }
}

}  // namespace
}  // namespace player_test
