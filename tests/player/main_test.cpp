// Main: seeding at first start, the level advance and its listeners, the rating prompt.
#include "player_fixture.hpp"
#include "util/android_bridge.hpp"
#include "util/web_view_plugin.hpp"

namespace player_test {
namespace {

using MainTest = PlayerFixture;

// The store starts without player keys, so each value checked here was written by the start
// itself.
TEST_F(MainTest, FirstStartSeedsThePlayer) {
  StartGame();
  EXPECT_EQ(Main::instance, main);
  EXPECT_EQ(main->livesSystem, lives);
  EXPECT_EQ(main->coinsSystem, coins);
  EXPECT_EQ(store.GetInt("num_lives"), 20);
  EXPECT_EQ(store.GetInt("num_coins"), 1000);
  EXPECT_EQ(store.GetInt("num_boosters_Tips"), 1);
  EXPECT_EQ(store.GetInt("sound_enabled"), 1);
  EXPECT_EQ(store.GetInt("music_enabled"), 1);
  // The first level is stored as 0, so the default of -1 is needed to tell a seeded 0 from a key
  // that was not written.
  EXPECT_EQ(store.GetInt("num_Level_Id", -1), 0);
  EXPECT_EQ(store.GetInt("Exam_Count"), 3);
  // levelId counts from 0 and equals the stored number, while reallevelId is one higher.
  EXPECT_EQ(main->levelId, 0);
  EXPECT_EQ(main->reallevelId, 1);
  EXPECT_EQ(main->examCount, 3);
  EXPECT_FALSE(store.HasKey("next_life_time"));
  EXPECT_FALSE(store.HasKey("First_CommentPrompt"));
  EXPECT_TRUE(calls.empty()) << "the other managers start with the scene, not at creation";
  engine->Step(0.016f);
  EXPECT_EQ(calls, std::vector<std::string>{"startManagers"});
}

// Zero is a valid saved value: no lives, no coins, sound off. Seeding therefore has to depend on
// whether the key exists. A test for zero would hand a returning player 20 lives and 1,000 coins
// at each start.
TEST_F(MainTest, AReturningPlayerKeepsEverything) {
  store.SetInt("num_lives", 0);
  store.SetInt("num_coins", 0);
  store.SetInt("num_boosters_Tips", 0);
  store.SetInt("sound_enabled", 0);
  store.SetInt("music_enabled", 0);
  store.SetInt("num_Level_Id", 41);
  store.SetInt("Exam_Count", 0);
  StartGame();
  for (const char* key :
       {"num_lives", "num_coins", "num_boosters_Tips", "sound_enabled", "music_enabled", "Exam_Count"})
    EXPECT_EQ(store.GetInt(key, -1), 0) << key;
  EXPECT_EQ(main->levelId, 41);
  EXPECT_EQ(main->reallevelId, 42);
  EXPECT_EQ(main->examCount, 0);
  // The reset has to reach both the field and the store. Otherwise the next start would read the
  // old 0 back.
  main->RestExamCount();
  EXPECT_EQ(main->examCount, 3);
  EXPECT_EQ(store.GetInt("Exam_Count"), 3);
}

TEST_F(MainTest, NextLevelRunsItsStepsInOrder) {
  // A non-zero PlayId counts as logged in, which adds the level pass to the steps. CommentPrompt =
  // 1 makes the rating prompt due after the first level instead of the fifth.
  GameplayConstants::PlayId = 77;
  GameplayConstants::CommentPrompt = 1;
  store.SetInt("num_Level_Id", 0);
  StartGame();
  engine->Step(0.016f);
  calls.clear();
  // The listener writes down the state at the moment it is called. This proves that both ids, the
  // stored number and the nextLevel flag are already updated when listeners run, so they may read
  // any of them.
  main->Subscribe([&] {
    calls.push_back("updateLevel " + std::to_string(main->levelId) + "/" + std::to_string(main->reallevelId) +
                    " stored " + std::to_string(store.GetInt("num_Level_Id")) +
                    (GameplayConstants::nextLevel ? " next" : ""));
  });
  main->SubscribeCheckUpgrade("rank", [&](int level) {
    calls.push_back("check " + std::to_string(level));
    return true;
  });
  // This check answers no after the first has answered yes. Both must still be called, and a
  // single yes is enough to open the window.
  main->SubscribeCheckUpgrade("second", [&](int level) {
    calls.push_back("second check " + std::to_string(level));
    return false;
  });
  // NextLevel acts only on a level that has been paid for, so each advance in these tests is
  // preceded by LevelLives.
  ASSERT_TRUE(main->LevelLives());
  main->NextLevel();
  // The 1 in the first two entries is both the reallevelId of the level just finished and the
  // levelId after the advance, 0 + 1.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"track Level levelId=1", "levelPass 1", "updateLevel 1/2 stored 1 next",
                                      "commentPrompt", "check 1", "second check 1", "window UpgradeWindow"}));

  // Not logged in: no level pass; no check says yes: no window.
  GameplayConstants::PlayId = 0;
  // Both earlier checks are dropped, so the only answer left is no. The updateLevel listener stays
  // subscribed and reports again, but the rating prompt does not return because it has already
  // been shown.
  main->checkUpgrades.clear();
  main->SubscribeCheckUpgrade("no", [](int) { return false; });
  ASSERT_TRUE(main->LevelLives());
  calls.clear();
  main->NextLevel();
  EXPECT_EQ(calls, (std::vector<std::string>{"track Level levelId=2", "updateLevel 2/3 stored 2 next"}));
}

TEST_F(MainTest, NextLevelOnAnUnpaidLevelDoesNothing) {
  StartGame();
  engine->Step(0.016f);
  calls.clear();
  // One counter serves the level listener and the upgrade check, so a single zero shows that
  // neither ran.
  int raised = 0;
  main->Subscribe([&] { ++raised; });
  main->SubscribeCheckUpgrade("rank", [&](int) {
    ++raised;
    return true;
  });
  main->NextLevel();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(main->levelId, 0);
  EXPECT_EQ(main->reallevelId, 1);
  EXPECT_EQ(store.GetInt("num_Level_Id", -1), 0);
  EXPECT_FALSE(GameplayConstants::nextLevel);
}

TEST_F(MainTest, TheRatingPromptComesOnceAfterTheFifthLevel) {
  StartGame();
  // Prompts are counted by name because the same list also fills with the tracking entries of each
  // level.
  auto prompts = [this] { return recorder.Count("commentPrompt"); };
  // Each advance moves to a level with its own unpaid flag, so every round costs a life. The six
  // levels played here use 6 of the 20.
  for (int level = 1; level <= 4; ++level) {
    ASSERT_TRUE(main->LevelLives());
    main->NextLevel();
  }
  EXPECT_EQ(prompts(), 0);
  ASSERT_TRUE(main->LevelLives());
  main->NextLevel();
  EXPECT_EQ(prompts(), 1);
  EXPECT_EQ(main->levelId, 5);
  EXPECT_EQ(store.GetInt("First_CommentPrompt"), 1);
  // A start that tested the value instead of the key would prompt again here. Both routes are
  // tried: finishing a sixth level and calling CommentPrompt directly.
  store.SetInt("First_CommentPrompt", 0);  // any value: the key's presence is what counts
  ASSERT_TRUE(main->LevelLives());
  main->NextLevel();
  main->CommentPrompt();
  EXPECT_EQ(prompts(), 1);
}

TEST_F(MainTest, TheRatingPromptReachesThePlatformPlugin) {
  // The bridge is shared by the whole process, so it is reset before the test to get a count from
  // zero, and again at the end so that nothing carries over into later tests.
  AndroidBridge::Get().Reset();
  // Names in held are only recorded. Removing this one lets the request travel on, while the other
  // calls stay held back.
  recorder.held.erase("commentPrompt");  // on to the game's own connection
  GameplayConstants::CommentPrompt = 1;
  StartGame();
  ASSERT_TRUE(main->LevelLives());
  main->NextLevel();
  auto plugin = WebViewPlugin::Current();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->ratingPromptsRequested(), 1);
  AndroidBridge::Get().Reset();
}

// The stored 9 becomes levelId, which is the number Upgrade passes to its listeners.
TEST_F(MainTest, UpgradeListsKeepOneOfEachKey) {
  store.SetInt("num_Level_Id", 9);
  StartGame();
  std::vector<std::string> seen;
  EXPECT_TRUE(
      main->SubscribeUpgrade("rank", [&](int level) { seen.push_back("rank " + std::to_string(level)); }));
  // A repeated key is refused and the first handler stays. The list below has no "duplicate"
  // entry, and the handlers run in the order they were added.
  EXPECT_FALSE(main->SubscribeUpgrade("rank", [&](int) { seen.push_back("duplicate"); }));
  EXPECT_TRUE(main->SubscribeUpgrade(
      "portrait", [&](int level) { seen.push_back("portrait " + std::to_string(level)); }));
  // Checks keep their own set of keys, so "rank" is accepted here although an upgrade listener
  // already uses it.
  EXPECT_TRUE(main->SubscribeCheckUpgrade("rank", [&](int) { return true; }));
  EXPECT_FALSE(main->SubscribeCheckUpgrade("rank", [&](int) { return true; }));
  main->Upgrade();
  EXPECT_EQ(seen, (std::vector<std::string>{"rank 9", "portrait 9"}));
  main->CheckUpgrade();
  // No clearing is needed before this exact comparison: no frame has run, so "startManagers" has
  // not been recorded.
  EXPECT_EQ(calls, std::vector<std::string>{"window UpgradeWindow"});
}

// No game is started, so these are the plain static defaults. Other tests rely on them: 20 lives,
// 1,000 coins, one tip and 3 exams are the seeds of a first start, and CommentPrompt = 5 sets when
// the rating prompt appears. Changing a default means changing those tests too.
TEST_F(MainTest, StartValuesAndReset) {
  EXPECT_EQ(GameplayConstants::PlayId, 0);
  EXPECT_EQ(GameplayConstants::levelMax, 190);
  EXPECT_EQ(GameplayConstants::levelNum, 5490);
  EXPECT_EQ(GameplayConstants::levelGoldNum, 0);
  EXPECT_EQ(GameplayConstants::CommonUse, 5560);
  EXPECT_EQ(GameplayConstants::FamesNum, 33);
  EXPECT_EQ(GameplayConstants::EndGamePopupDelay, 1.0f);
  EXPECT_EQ(GameplayConstants::TimeAwardSpecialCandiesAsync, 1.0f);
  EXPECT_FALSE(GameplayConstants::isOpenRedEnvelope || GameplayConstants::isOpenWheel ||
               GameplayConstants::isOpenOther || GameplayConstants::isOpenExam ||
               GameplayConstants::isOpenOnline || GameplayConstants::isOpenRank);
  EXPECT_EQ(GameplayConstants::MaxLives, 20);
  EXPECT_EQ(GameplayConstants::livesRefillCost, 300);
  EXPECT_EQ(GameplayConstants::timeToNextLife, 300);
  EXPECT_EQ(GameplayConstants::initialCoins, 1000);
  EXPECT_EQ(GameplayConstants::PropsInit, 1);
  EXPECT_EQ(GameplayConstants::TipsPropsCost, 300);
  EXPECT_EQ(GameplayConstants::TipsKey, "num_boosters_Tips");
  EXPECT_EQ(GameplayConstants::probabilityInterval, 0.8f);
  EXPECT_EQ(GameplayConstants::thresholdInterval, 98.0f);
  EXPECT_EQ(GameplayConstants::currCPTime, 0);
  EXPECT_EQ(GameplayConstants::cpLevelInterval, 0);
  EXPECT_FALSE(GameplayConstants::nextLevel);
  EXPECT_EQ(GameplayConstants::hitcountdown, 3);
  EXPECT_FALSE(GameplayConstants::IsExam);
  EXPECT_EQ(GameplayConstants::ExamCount, 3);
  EXPECT_EQ(GameplayConstants::progressMax, 21);
  EXPECT_EQ(GameplayConstants::TotalTime, 260);
  EXPECT_EQ(GameplayConstants::AddTime, 30);
  EXPECT_EQ(GameplayConstants::OnlineRewardCount, 5);
  EXPECT_EQ(GameplayConstants::OpenRankInterval, 5);
  EXPECT_EQ(GameplayConstants::CommentPrompt, 5);

  // These values are static and outlive a single game, so a change made in one test would leak
  // into the next without Reset. A number, a text and a flag are each altered to show that every
  // kind is restored.
  GameplayConstants::MaxLives = 8;
  GameplayConstants::TipsKey = "x";
  GameplayConstants::isOpenRank = true;
  GameplayConstants::PlayId = -1;
  GameplayConstants::Reset();
  EXPECT_EQ(GameplayConstants::MaxLives, 20);
  EXPECT_EQ(GameplayConstants::TipsKey, "num_boosters_Tips");
  EXPECT_FALSE(GameplayConstants::isOpenRank);
  EXPECT_EQ(GameplayConstants::PlayId, 0);
}

}  // namespace
}  // namespace player_test
