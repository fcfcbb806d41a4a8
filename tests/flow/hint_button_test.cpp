// The hint button of the fill-game screen with the buy-hint window behind it: no hints open the shop,
// a hint that the fill game applies costs one, a refused one costs nothing, and a hint bought in the
// shop shows on the button.
#include "app/auto_player.hpp"
#include "flow/buy_booster_button.hpp"
#include "flow/game_scene.hpp"
#include "game_fixture.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/grid.hpp"
#include "windows/ui_manager.hpp"

namespace flow_test {
namespace {

// Each test starts inside an open level with a blank already selected, so a press has a cell to
// act on and a test only has to choose the hint count.
class HintButton : public GameFixture {
 protected:
  // The base set-up has to come first because the rest taps through a loaded scene. The extra 1.5
  // s lets the screen's entry finish before its parts are looked up. A failed ASSERT here makes
  // the framework skip the test body, so the tests can use button and fill without null checks.
  void SetUp() override {
    GameFixture::SetUp();
    OpenMainScene();
    Tap(std::string(kMain) + "startFillGame");
    ASSERT_TRUE(
        RunUntil([] { return GameScene::Instance && GameScene::Instance->node()->activeSelf(); }, 2.f));
    Run(1.5f);
    button = Find(std::string(kGame) + "Middle/Hint")->GetComponent<BuyBoosterButton>();
    ASSERT_TRUE(button && button->amountText);
    fill = FillManager::Instance;
    ASSERT_TRUE(fill && fill->curSelectedGrids);
  }
  // Writes the count straight to the store, which bypasses the button, so the button is told to
  // read it again.
  void SetHints(int n) {
    store.SetInt(GameplayConstants::TipsKey, n);
    button->UpdateAmount();
  }
  // A window that was never opened may not exist, so null counts as closed.
  bool ShopOpen() const {
    WindowBase* w = UIManager::Instance->GetWindow(WindowType::BuyPropsWindow);
    return w && w->node()->activeSelf();
  }
  void PressHint() { Tap(std::string(kGame) + "Middle/Hint"); }

  BuyBoosterButton* button = nullptr;
  FillManager* fill = nullptr;
};

TEST_F(HintButton, WithNoHintsItOpensTheShopAndTouchesNoBlank) {
  SetHints(0);
  const size_t open = fill->selectedGrids.size();
  PressHint();
  EXPECT_TRUE(ShopOpen());
  EXPECT_EQ(fill->selectedGrids.size(), open);
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 0);
}

TEST_F(HintButton, WithHintsItFillsTheSelectedBlankAndCostsOne) {
  SetHints(2);
  Grid* selected = fill->curSelectedGrids;
  // The blank has to start empty, otherwise the check after the press that it holds text would
  // prove nothing.
  ASSERT_TRUE(selected->text().empty());
  PressHint();
  EXPECT_FALSE(ShopOpen());
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 1);
  EXPECT_NE(button->amountText->text().find('1'), std::string::npos) << button->amountText->text();
  EXPECT_FALSE(selected->text().empty()) << "the selected blank got its character";
  EXPECT_NE(fill->curSelectedGrids, selected) << "the selection moved on";
}

TEST_F(HintButton, AHintTheFillGameRefusesCostsNothing) {
  app::AutoPlayer bot(*world, [this](int n) { Frames(n); });
  ASSERT_EQ(bot.SolveLevel(), "");
  SetHints(1);
  // Calling Tips directly first proves that the solved board really refuses, so the unchanged
  // count below comes from a refusal.
  ASSERT_FALSE(fill->Tips()) << "nothing left to fill";
  button->OnPressed();
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 1);
  EXPECT_FALSE(ShopOpen());
}

TEST_F(HintButton, AHintBoughtWithIngotsShowsOnTheButton) {
  SetHints(0);
  // One purchase uses up the whole 300: coins go from 300 to 0 while hints go from 0 to 1.
  store.SetInt("num_coins", 300);
  PressHint();
  ASSERT_TRUE(ShopOpen());
  Run(0.6f);
  Tap("Canvas/Windows/BuyPropsWindow/WindowContent/Body/goldBuyBtn");
  EXPECT_EQ(store.GetInt("num_coins"), 0);
  EXPECT_EQ(store.GetInt(GameplayConstants::TipsKey), 1);
  EXPECT_NE(button->amountText->text().find('1'), std::string::npos) << button->amountText->text();
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

using HintButtonPart = GameFixture;

TEST_F(HintButtonPart, TheTemplateShowsTheStoredCount) {
  OpenMainScene();
  // Stored before the part is created, so the 7 has to come from the part's own start and not from
  // a later refresh.
  store.SetInt(GameplayConstants::TipsKey, 7);
  auto node = engine::TemplateLoader::Instantiate("UI/Parts/BuyBoosterButton");
  ASSERT_TRUE(node);
  // The scene root takes ownership here and node is empty afterwards, so the part is reached
  // through the returned pointer.
  engine::Node* live = world->sceneRoot()->AddChild(std::move(node));
  Frames(1);
  auto* part = live->GetComponent<BuyBoosterButton>();
  ASSERT_TRUE(part && part->amountText && part->Pressed);
  EXPECT_EQ(part->amountText->text(), "7");
  EXPECT_FALSE(engine::Log::HistoryContains("load error: UI/Parts/BuyBoosterButton"));
}

}  // namespace
}  // namespace flow_test
