// One level from the start button to the next level: the fill-game screen's entry, restart and home,
// the combo counter, the reward coins and the level-complete window.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "app/auto_player.hpp"
#include "engine/render/image.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "flow/game_end_window.hpp"
#include "flow/game_scene.hpp"
#include "flow/gold_move_manager.hpp"
#include "flow/hit_manager.hpp"
#include "flow/main_scene.hpp"
#include "flow/scenes_manager.hpp"
#include "game_fixture.hpp"
#include "player/main.hpp"
#include "puzzle/fill_grid.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_manager.hpp"
#include "windows/explain_item.hpp"
#include "windows/ui_manager.hpp"

namespace flow_test {
namespace {

class LevelFlow : public GameFixture {
 protected:
  // From the main screen into the level: the life flies for 1 s, then the screen opens.
  void StartLevel() {
    Tap(std::string(kMain) + "startFillGame");
    ASSERT_TRUE(
        RunUntil([] { return GameScene::Instance && GameScene::Instance->node()->activeSelf(); }, 2.f));
  }
  void Solve() {
    app::AutoPlayer bot(*world, [this](int n) { Frames(n); });
    ASSERT_EQ(bot.SolveLevel(), "");
  }
  bool EndWindowOpen() const {
    WindowBase* w = UIManager::Instance ? UIManager::Instance->GetWindow(WindowType::GameEndWindow) : nullptr;
    return w && w->node()->activeSelf();
  }
  GameEndWindow* EndWindow() const {
    return dynamic_cast<GameEndWindow*>(UIManager::Instance->GetWindow(WindowType::GameEndWindow));
  }
  int Stored(const char* key, int def = -1) const { return store.GetInt(key, def); }
};

TEST_F(LevelFlow, TheScreenSlidesInAndEveryLaterOpeningWaitsLess) {
  OpenMainScene();
  StartLevel();
  GameScene* scene = GameScene::Instance;
  engine::Node* board = scene->idiomManager->node();
  engine::Node* tray = scene->fillManager->node();
  const engine::Vec3 boardHome = board->localPosition() - engine::Vec3{0, GameScene::kBoardRise, 0};
  const engine::Vec3 trayHome = tray->localPosition() + engine::Vec3{0, GameScene::kTrayDrop, 0};
  const engine::Vec3 middleHome = scene->middle->localPosition() - engine::Vec3{0, GameScene::kMiddleRise, 0};
  EXPECT_EQ(TextAt(std::string(kGame) + "Header/Level"), "第1关");
  // First opening: still off screen after the 0.5 s delay has almost passed.
  Run(0.45f);
  EXPECT_NEAR(board->localPosition().y, boardHome.y + GameScene::kBoardRise, 0.5f);
  Run(0.9f);
  EXPECT_NEAR(board->localPosition().y, boardHome.y, 0.5f);
  EXPECT_NEAR(tray->localPosition().y, trayHome.y, 0.5f);
  EXPECT_NEAR(scene->middle->localPosition().y, middleHome.y, 0.5f);

  // Home, then the start button again: the same level, no life paid twice, a 0.25 s delay.
  const int lives = Stored("num_lives");
  Tap(std::string(kGame) + "Header/Home");
  EXPECT_FALSE(scene->node()->activeSelf());
  EXPECT_TRUE(MainScene::Instance->startFillGame->interactable());
  StartLevel();
  EXPECT_EQ(Stored("num_lives"), lives);
  EXPECT_FLOAT_EQ(scene->wait, GameScene::kLaterWait);
  Run(0.25f + GameScene::kEnterDuration + 0.1f);
  EXPECT_NEAR(board->localPosition().y, boardHome.y, 0.5f);
}

TEST_F(LevelFlow, RestartReloadsAnOpenLevelButNotAFinishedOne) {
  OpenMainScene();
  StartLevel();
  Run(1.5f);
  FillManager* fill = FillManager::Instance;
  const int blanks = static_cast<int>(fill->selectedGrids.size());
  ASSERT_GT(blanks, 1);
  // One correct placement, then restart: every blank is open again and the life is not paid again.
  engine::Node* candidate = app::AutoPlayer::FindCandidate(fill->curSelectedGrids->wordChar);
  ASSERT_TRUE(world->TapNode(candidate));
  Frames(2);
  const int lives = Stored("num_lives");
  Tap(std::string(kGame) + "Header/Again");
  int open = 0;
  for (Grid* cell : IdiomManager::Instance->nodesShow)
    if (cell->isSpaceGrid && cell->fillId < 0) ++open;
  EXPECT_EQ(open, blanks);
  EXPECT_EQ(Stored("num_lives"), lives);

  Solve();
  ASSERT_TRUE(fill->CheckGameOver());
  Tap(std::string(kGame) + "Header/Again");
  EXPECT_TRUE(fill->CheckGameOver()) << "a finished level is not restarted";
  for (Grid* cell : IdiomManager::Instance->nodesShow)
    EXPECT_FALSE(cell->text().empty()) << "cell " << cell->id << " was emptied";
}

TEST_F(LevelFlow, CombosCountIdiomsSolvedWithinTheWindow) {
  OpenMainScene();
  StartLevel();
  HitManager* hits = HitManager::Instance;
  ASSERT_TRUE(hits);
  EXPECT_FALSE(hits->hit->activeSelf());
  hits->ShowHit();
  Run(1.f);
  hits->ShowHit();
  EXPECT_EQ(hits->hitNum, 2);
  EXPECT_EQ(hits->hitTimes->text(), "2");
  EXPECT_TRUE(hits->hit->activeSelf());
  Run(1.5f);
  EXPECT_NEAR(hits->hitWaitTime->value(), 1.5f / 3.f, 0.02f);
  // The window closes 0.2 s before the countdown's end; a solve 3 s later starts again at 1.
  Run(1.4f);
  EXPECT_FALSE(hits->startHit);
  EXPECT_FALSE(hits->hit->activeSelf());
  EXPECT_EQ(hits->hitTimes->text(), "");
  hits->ShowHit();
  EXPECT_EQ(hits->hitNum, 1);
}

TEST_F(LevelFlow, FourCoinsPerIdiomFlyAlongTheCurveAndOpenTheWindow) {
  OpenMainScene();
  StartLevel();
  Run(1.5f);
  GoldMoveManager* gold = GoldMoveManager::Instance;
  ASSERT_TRUE(gold);
  const int idioms = IdiomManager::Instance->GetWordsCount();
  ASSERT_EQ(idioms, 3);
  Solve();

  // Mid-flight a coin bows away from the straight line between where it set off and the counter (its
  // control point lies two world units up and to the left), and it is foreshortened by its spin.
  const engine::Vec3 target = gold->redPos->worldPosition();
  std::map<engine::Node*, engine::Vec3> start;
  float bow = 0;
  bool sawSpin = false;
  for (int i = 0; i < 120 && !EndWindowOpen(); ++i) {
    Frames(1);
    for (engine::Node* coin : gold->golds) {
      if (!coin->activeSelf()) {
        start.erase(coin);
        continue;
      }
      if (std::abs(coin->localEulerAngles().y) > 45) sawSpin = true;
      const engine::Vec3 p = coin->worldPosition();
      auto [it, first] = start.emplace(coin, p);
      if (first) continue;
      // Distance of p from the chord start -> target, positive on the left of it.
      const float dx = target.x - it->second.x, dy = target.y - it->second.y;
      const float len = std::sqrt(dx * dx + dy * dy);
      if (len > 1) bow = std::max(bow, ((p.x - it->second.x) * -dy + (p.y - it->second.y) * dx) / len * -1.f);
    }
  }
  const bool sawBow = bow > 100;
  EXPECT_TRUE(sawBow);
  EXPECT_TRUE(sawSpin);
  ASSERT_TRUE(RunUntil([this] { return EndWindowOpen(); }, 5.f));
  EXPECT_EQ(GameplayConstants::levelGoldNum, 4 * idioms);
  EXPECT_EQ(gold->goldNum->text(), std::to_string(4 * idioms));
  EXPECT_LE(gold->golds.size(), static_cast<size_t>(4 * idioms));
  EXPECT_GE(recorder.Count("sound ReceiveGold"), 4 * idioms);
  const size_t pool = gold->golds.size();

  // The window pays 4 ingots per idiom and advances the level; its title is still the finished level.
  GameEndWindow* window = EndWindow();
  EXPECT_EQ(window->goldReward, 12);
  EXPECT_EQ(TextAt(std::string(kEndWindow) + "WindowContent/Reward/GoldRewardText"), "12");
  EXPECT_EQ(TextAt(std::string(kEndWindow) + "WindowContent/Title/Level"), "第1关");
  EXPECT_EQ(Stored("num_coins"), 1000 + 12);
  EXPECT_EQ(Stored("num_Level_Id"), 1);
  EXPECT_EQ(Main::instance->reallevelId, 2);
  EXPECT_EQ(static_cast<int>(Calls("track Level ").size()), 1);
  EXPECT_EQ(recorder.Count("sound finish"), 1);
  // One explanation item per idiom, the others hidden.
  int shown = 0;
  for (auto* item : window->explainItems) shown += item->node()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, idioms);
  // The fan opens and the decoration appears once the panel has dropped in.
  Run(0.1f + GameEndWindow::kDropDuration + GameEndWindow::kFanDuration + 0.1f);
  EXPECT_FLOAT_EQ(window->fan->fillAmount(), 1.f);
  EXPECT_TRUE(window->overEffect->activeSelf());

  // Next pays the next level's life, flies it to the button and loads level 2 on the same screen.
  const int lives = Stored("num_lives");
  Tap(std::string(kEndWindow) + "WindowContent/Next");
  EXPECT_FALSE(window->Next->interactable());
  EXPECT_EQ(Stored("num_lives"), lives - 1);
  EXPECT_EQ(Stored("num_level_1"), 0);
  Run(1.1f);
  EXPECT_FALSE(EndWindowOpen());
  EXPECT_EQ(TextAt(std::string(kGame) + "Header/Level"), "第2关");
  EXPECT_FALSE(GameplayConstants::nextLevel) << "the next level's start consumed the advance";
  EXPECT_EQ(GameplayConstants::levelGoldNum, 0);
  // The coins of level 1 are reused for level 2: none is made while enough of them are idle.
  const std::vector<engine::Node*> firstCoins = gold->golds;
  Run(1.2f);
  Solve();
  ASSERT_TRUE(RunUntil([this] { return EndWindowOpen(); }, 6.f));
  ASSERT_GE(gold->golds.size(), pool);
  EXPECT_TRUE(std::equal(firstCoins.begin(), firstCoins.end(), gold->golds.begin()));
  EXPECT_LE(gold->golds.size(),
            std::max(pool, static_cast<size_t>(4 * IdiomManager::Instance->GetWordsCount())));
}

TEST_F(LevelFlow, NextWithoutALifeOpensTheLivesShopAndKeepsTheWindow) {
  OpenMainScene();
  StartLevel();
  Run(1.5f);
  Solve();
  ASSERT_TRUE(RunUntil([this] { return EndWindowOpen(); }, 6.f));
  store.SetInt("num_lives", 0);
  Tap(std::string(kEndWindow) + "WindowContent/Next");
  EXPECT_TRUE(EndWindowOpen());
  EXPECT_TRUE(EndWindow()->Next->interactable());
  WindowBase* shop = UIManager::Instance->GetWindow(WindowType::BuyLivesWindow);
  ASSERT_TRUE(shop);
  EXPECT_TRUE(shop->node()->activeSelf());
  EXPECT_EQ(store.GetInt("num_level_1", 1), 1) << "no life was paid";
}

TEST_F(LevelFlow, ReturnGoesHomeAndTheStartButtonPaysTheNextLevel) {
  OpenMainScene();
  StartLevel();
  Run(1.5f);
  Solve();
  ASSERT_TRUE(RunUntil([this] { return EndWindowOpen(); }, 6.f));
  Tap(std::string(kEndWindow) + "WindowContent/Return");
  EXPECT_FALSE(EndWindowOpen());
  EXPECT_FALSE(GameScene::Instance->node()->activeSelf());
  EXPECT_EQ(TextAt(std::string(kMain) + "Level"), "第2关");
  const int lives = Stored("num_lives");
  StartLevel();
  EXPECT_EQ(Stored("num_lives"), lives - 1);
  EXPECT_EQ(Stored("num_level_1"), 0);
  EXPECT_EQ(TextAt(std::string(kGame) + "Header/Level"), "第2关");
}

// The debug option --generated-level: the level screen plays a random crossword of the dictionary instead
// of the level file, and it can be solved to the level-complete window like any level.
TEST_F(LevelFlow, GeneratedLevelsReplaceTheLevelFiles) {
  IdiomManager::generatedLevels = true;
  const int many = IdiomManager::defaultMany;
  IdiomManager::defaultMany = 3;  // the test dictionary is small
  struct Restore {
    int many;
    ~Restore() {
      IdiomManager::generatedLevels = false;
      IdiomManager::defaultMany = many;
    }
  } restore{many};
  OpenMainScene();
  StartLevel();
  Run(1.5f);
  IdiomManager* board = IdiomManager::Instance;
  ASSERT_NE(board->GetLevel(), nullptr);
  EXPECT_EQ(board->levelFile, 0) << "no level file was read";
  EXPECT_GE(board->GetWordsCount(), 2);
  EXPECT_FALSE(FillManager::Instance->CheckGameOver());
  Solve();
  for (int i = 0; i < 240 && !EndWindowOpen(); ++i) Frames(1);
  EXPECT_TRUE(EndWindowOpen());
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

// Without a dictionary every level would be an empty board: the start button says so and neither
// pays a life nor opens the level, whether the file is missing or cannot be read.
TEST_F(LevelFlow, WithoutADictionaryNoLevelOpensAndNoLifeIsPaid) {
  const fs::path dictionary = dir / "res/idioms.json";
  for (const char* broken : {"", "{ \"idioms\": [ not json"}) {
    SCOPED_TRACE(broken);
    engine::Log::ClearHistory();
    if (*broken)
      std::ofstream(dictionary, std::ios::trunc) << broken;
    else
      fs::remove(dictionary);
    OpenMainScene();
    const int lives = Stored("num_lives");
    for (int press = 0; press < 2; ++press) {
      Tap(std::string(kMain) + "startFillGame");
      Run(1.5f);
      EXPECT_EQ(Toast(), MainScene::kNoDictionaryText);
      EXPECT_FALSE(GameScene::Instance && GameScene::Instance->node()->activeSelf());
      EXPECT_EQ(Stored("num_lives"), lives);
      EXPECT_EQ(Stored("num_level_1", 1), 1) << "the level was not paid";
    }
    EXPECT_EQ(CountLogs("levels are not opened"), 1) << "said once, not per press";
  }
}

}  // namespace
}  // namespace flow_test
