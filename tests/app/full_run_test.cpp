// The game from its first screen to the second level, headless, the way a player goes: consent, Play,
// the loading bar, the main screen, level 1 with one wrong character on the way, the level-complete
// window and Next. Checked on the way: the lives, the ingots, the stored keys and the texts shown.
#include "app/auto_player.hpp"
#include "engine/render/text.hpp"
#include "flow/game_end_window.hpp"
#include "flow/game_fixture.hpp"
#include "flow/game_scene.hpp"
#include "player/main.hpp"
#include "puzzle/fill_grid.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_manager.hpp"
#include "windows/ui_manager.hpp"

namespace flow_test {
namespace {

using FullRun = GameFixture;

TEST_F(FullRun, StartScreenToTheSecondLevel) {
  // The start screen: no consent, no game.
  ASSERT_TRUE(world->LoadScene(app::FirstSceneName()));
  EXPECT_EQ(world->activeSceneName(), "Home");
  Frames(2);
  Tap("Canvas/Play");
  EXPECT_EQ(Toast(), "请同意隐私政策");
  Tap("Canvas/PrivacyPolicy");
  Tap("Canvas/Play");
  ASSERT_TRUE(RunUntil([this] { return world->activeSceneName() == "MainScene"; }, 5.f));
  Frames(1);

  // The main screen of a first start.
  EXPECT_EQ(TextAt(std::string(kMain) + "Level"), "第1关");
  EXPECT_EQ(TextAt(std::string(kMain) + "TopBar/LivesBar/numLivesText"), "20");
  EXPECT_EQ(TextAt(std::string(kMain) + "TopBar/LivesBar/timeToNextLifeText"), "<size=70>已满</size>");
  EXPECT_EQ(TextAt(std::string(kMain) + "TopBar/CoinsBar/numCoinsText"), "1,000");
  EXPECT_EQ(store.GetInt("num_lives"), 20);
  EXPECT_EQ(store.GetInt("num_coins"), 1000);
  EXPECT_EQ(store.GetInt("num_Level_Id"), 0);

  // Level 1: a life is paid and flies to the button, the screen opens.
  Tap(std::string(kMain) + "startFillGame");
  EXPECT_EQ(store.GetInt("num_lives"), 19);
  EXPECT_EQ(store.GetInt("num_level_0", 1), 0);
  Run(1.05f);
  ASSERT_TRUE(Find(kGame) && Find(kGame)->activeSelf());
  EXPECT_EQ(TextAt(std::string(kGame) + "Header/Level"), "第1关");
  EXPECT_EQ(TextAt(std::string(kMain) + "TopBar/LivesBar/numLivesText"), "19");
  EXPECT_EQ(TextAt(std::string(kMain) + "TopBar/LivesBar/timeToNextLifeText"), "05:00");
  Run(1.4f);  // the entry animation

  // One wrong character: the other blanks of the selected blank's idiom are filled right first (tapping
  // each blank selects it), then a wrong character goes into the last one: it turns red and shakes.
  FillManager* fill = FillManager::Instance;
  Grid* blank = fill->curSelectedGrids;
  ASSERT_TRUE(blank);
  auto tapAndStep = [this](engine::Node* node) {
    ASSERT_TRUE(node);
    ASSERT_TRUE(world->TapNode(node));
    Frames(2);
  };
  for (Grid* cell : blank->idioms.front()->grids) {
    if (cell == blank || !cell->isSpaceGrid || cell->fillId >= 0) continue;
    tapAndStep(cell->node());
    ASSERT_EQ(fill->curSelectedGrids, cell);
    tapAndStep(app::AutoPlayer::FindCandidate(cell->wordChar));
  }
  tapAndStep(blank->node());
  ASSERT_EQ(fill->curSelectedGrids, blank);
  FillGrid* wrong = nullptr;
  for (FillGrid* c : fill->fillNodes)
    if (!wrong && c->isUsed && c->node()->activeSelf() && c->wordChar != blank->wordChar) wrong = c;
  ASSERT_TRUE(wrong) << "the tray holds another character";
  tapAndStep(wrong->node());
  EXPECT_EQ(fill->curSelectedGrids, blank) << "the selection stays on the wrong blank";
  EXPECT_EQ(blank->state, GridState::Fail);
  EXPECT_EQ(blank->word->color(), Grid::kRed);
  EXPECT_TRUE(blank->failedTween.IsPlaying());
  EXPECT_EQ(blank->text(), wrong->wordChar);
  EXPECT_EQ(recorder.Count("sound false"), 1);

  // The bot puts the right characters in (the wrong one goes back to the tray) and the level ends.
  app::AutoPlayer bot(*world, [this](int n) { Frames(n); });
  ASSERT_EQ(bot.SolveLevel(), "");
  EXPECT_TRUE(fill->CheckGameOver());
  const int idioms = IdiomManager::Instance->GetWordsCount();
  ASSERT_TRUE(RunUntil(
      [] {
        WindowBase* w = UIManager::Instance->GetWindow(WindowType::GameEndWindow);
        return w && w->node()->activeSelf();
      },
      6.f));
  EXPECT_EQ(GameplayConstants::levelGoldNum, 4 * idioms);
  EXPECT_EQ(TextAt(std::string(kGame) + "GoldMove/goldNum"), std::to_string(4 * idioms));

  // The level-complete window: 4 ingots per idiom, paid and stored, and the level advanced.
  EXPECT_EQ(TextAt(std::string(kEndWindow) + "WindowContent/Title/Level"), "第1关");
  EXPECT_EQ(TextAt(std::string(kEndWindow) + "WindowContent/Reward/GoldRewardText"),
            std::to_string(4 * idioms));
  EXPECT_EQ(store.GetInt("num_coins"), 1000 + 4 * idioms);
  EXPECT_EQ(TextAt(std::string(kMain) + "TopBar/CoinsBar/numCoinsText"), "1,0" + std::to_string(4 * idioms));
  EXPECT_EQ(store.GetInt("num_Level_Id"), 1);
  EXPECT_EQ(TextAt(std::string(kMain) + "Level"), "第2关");
  EXPECT_EQ(Calls("track Level ").size(), 1u);
  Run(1.3f);

  // Next: the second level's life, then its title on the same screen.
  Tap(std::string(kEndWindow) + "WindowContent/Next");
  EXPECT_EQ(store.GetInt("num_lives"), 18);
  EXPECT_EQ(store.GetInt("num_level_1", 1), 0);
  Run(1.1f);
  EXPECT_FALSE(UIManager::Instance->GetWindow(WindowType::GameEndWindow)->node()->activeSelf());
  EXPECT_EQ(TextAt(std::string(kGame) + "Header/Level"), "第2关");
  // The lives bars follow the countdown's next tick, a second later on the clock.
  engine::Clock::Get().Advance(1.5);
  Frames(1);
  EXPECT_EQ(TextAt(std::string(kMain) + "TopBar/LivesBar/numLivesText"), "18");

  // Everything was written to the save file by the end of the frame.
  engine::KeyValueStore reread;
  ASSERT_TRUE(reread.Open(store.File()));
  EXPECT_EQ(reread.GetInt("num_lives"), 18);
  EXPECT_EQ(reread.GetInt("num_coins"), 1000 + 4 * idioms);
  EXPECT_EQ(reread.GetInt("num_Level_Id"), 1);
  EXPECT_TRUE(reread.HasKey("next_life_time"));
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
}

}  // namespace
}  // namespace flow_test
