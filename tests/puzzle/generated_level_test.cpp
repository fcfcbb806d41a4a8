// A generated level on the board: the crossword fitted onto the cells, its blanks, its tray, and play.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/image.hpp"
#include "puzzle_fixture.hpp"

namespace puzzle_test {
namespace {

class GeneratedLevelTest : public PuzzleFixture {};

TEST_F(GeneratedLevelTest, NewLevelShowsTheCrosswordWithItsBlanksAndCanBePlayedToTheEnd) {
  Build();
  board_->many = 3;
  board_->spaceNum = 5;
  board_->NewLevel();
  ASSERT_NE(board_->GetLevel(), nullptr);
  ASSERT_EQ(board_->GetWordsCount(), 3);
  EXPECT_EQ(board_->levelFile, 0);
  std::set<int> shown;
  for (Idiom& idiom : board_->GetWords()) {
    ASSERT_EQ(idiom.grids.size(), 4u);
    for (size_t j = 0; j < 4; ++j) {
      EXPECT_EQ(idiom.grids[j]->wordChar, idiom.idiomChars[j]);
      EXPECT_TRUE(idiom.grids[j]->node()->activeSelf());
      shown.insert(idiom.grids[j]->id);
    }
    EXPECT_FALSE(idiom.selectedChars.empty()) << idiom.wordData.word;
  }
  EXPECT_EQ(shown.size(), 10u);  // three words, two crossings
  const std::vector<int>& blanks = board_->GetLevel()->selectedGrids;
  EXPECT_EQ(blanks.size(), 5u);
  for (int id : blanks) {
    EXPECT_TRUE(Cell(id)->isSpaceGrid);
    EXPECT_EQ(Cell(id)->back->color(), Grid::kRed);
  }
  int candidates = 0;
  for (FillGrid* c : fill_->fillNodes) candidates += c->isUsed;
  EXPECT_EQ(candidates, 5);
  EXPECT_EQ(Selected(), -1);  // play starts with StartFill

  fill_->StartFill();
  SolveAll();
  Run(5);
  EXPECT_EQ(Count("window GameEndWindow"), 1);

  // Another one replaces it; asking for one word builds nothing and leaves an empty tray.
  board_->NewLevel();
  EXPECT_EQ(board_->GetWordsCount(), 3);
  board_->many = 1;
  board_->NewLevel();
  EXPECT_EQ(board_->GetLevel(), nullptr);
  EXPECT_EQ(CountLogs(engine::LogType::Error, "needs at least two words"), 1);
  for (Grid* cell : board_->nodes) EXPECT_FALSE(cell->node()->activeSelf());
}

}  // namespace
}  // namespace puzzle_test
