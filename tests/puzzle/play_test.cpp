// A whole level played headless through taps on the tray's buttons and the board's cells.
#include <gtest/gtest.h>

#include "puzzle_fixture.hpp"

namespace puzzle_test {
namespace {

class PlayTest : public PuzzleFixture {
 protected:
  // A tap by node path, handled in the next frame.
  void Tap(const std::string& path) {
    ASSERT_TRUE(world->Tap(path)) << path;
    world->Step(kFrame);
  }
  std::string PathOf(const FillGrid* c) const { return "Canvas/Tray/" + c->node()->name(); }
  std::string PathOf(const Grid* c) const { return "Canvas/Board/" + c->node()->name(); }
  // A candidate in the tray whose character is (or is not) the one the selected blank wants.
  FillGrid* InTray(bool right) const {
    const std::string& want = fill_->curSelectedGrids->wordChar;
    for (FillGrid* c : fill_->fillNodes)
      if (c->isUsed && c->node()->activeSelf() && (c->wordChar == want) == right) return c;
    return nullptr;
  }
  // Whether filling the selected blank completes one of its idioms.
  bool CompletesAnIdiom() const {
    for (const Idiom* idiom : fill_->curSelectedGrids->idioms)
      if (idiom->fills.size() + 1 == idiom->selectedChars.size()) return true;
    return false;
  }
};

// Level_2: 一心一意, 一帆风顺, 风和日丽 and 日新月异, with the crossings 风 and 日 blank in both idioms.
TEST_F(PlayTest, Level2FromTheFirstTapToTheLevelCompleteWindow) {
  Build();
  Load(2);
  Run(0.3f);  // the tray is laid out, then its layout is held
  ASSERT_FALSE(fill_->fillLayout->enabled());
  ASSERT_EQ(fill_->fillNodes.size(), 6u);

  // A wrong candidate while the idiom still has room is accepted; tapping its cell takes it back.
  Grid* first = fill_->curSelectedGrids;
  ASSERT_FALSE(CompletesAnIdiom());
  FillGrid* wrong = InTray(false);
  ASSERT_NE(wrong, nullptr);
  Tap(PathOf(wrong));
  EXPECT_EQ(first->fillId, wrong->id);
  EXPECT_FALSE(wrong->node()->activeSelf());
  EXPECT_NE(fill_->curSelectedGrids, first);
  Tap(PathOf(first));
  EXPECT_EQ(fill_->curSelectedGrids, first);
  EXPECT_EQ(first->fillId, -1);
  EXPECT_TRUE(wrong->node()->activeSelf());

  // The hint fills it.
  ASSERT_TRUE(fill_->Tips());
  EXPECT_TRUE(first->isRight);
  world->Step(kFrame);

  bool shook = false;
  for (int step = 0; fill_->curSelectedGrids && step < 40; ++step) {
    Grid* cell = fill_->curSelectedGrids;
    if (!shook && CompletesAnIdiom() && cell->idioms.size() == 1 && InTray(false)) {
      // A wrong candidate that completes the idiom shakes, is taken back, and the right one goes in.
      Tap(PathOf(InTray(false)));
      EXPECT_EQ(cell->state, GridState::Fail);
      EXPECT_EQ(fill_->curSelectedGrids, cell);
      EXPECT_EQ(Count("sound false"), 1);
      Run(0.7f);  // the shake plays out
      Tap(PathOf(cell));
      EXPECT_EQ(cell->fillId, -1);
      EXPECT_EQ(cell->state, GridState::Selection);
      shook = true;
      continue;
    }
    FillGrid* right = InTray(true);
    ASSERT_NE(right, nullptr);
    Tap(PathOf(right));
    Run(0.2f);
  }
  EXPECT_TRUE(shook);
  EXPECT_TRUE(fill_->CheckGameOver());
  EXPECT_EQ(Count("hit"), 4);

  for (int f = 0; f < 60 * 6 && windowTimes.empty(); ++f) world->Step(kFrame);
  ASSERT_EQ(windowTimes.size(), 1u);
  EXPECT_EQ(windowIdioms, 4u);
  // The end began with the second-to-last coin; the last one landed 0.1 s later, before the window.
  EXPECT_EQ(GameplayConstants::levelGoldNum, 16);
  Run(1.f);
  EXPECT_EQ(windowTimes.size(), 1u);
  for (Grid* cell : board_->nodesShow) {
    EXPECT_EQ(cell->state, GridState::Success) << cell->id;
    EXPECT_EQ(cell->text(), cell->wordChar) << cell->id;
  }
  EXPECT_EQ(CountLogs(engine::LogType::Error, ""), 0);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "tap:"), 0);
}

}  // namespace
}  // namespace puzzle_test
