// The selection always moves to a blank that still needs a candidate, on the shipped level files and on
// generated crosswords of every size.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "puzzle_fixture.hpp"

namespace puzzle_test {
namespace {

// Plays a level as a player who trusts the highlight: the selected blank gets a candidate of its own
// character, until no blank is open. Returns why play got stuck, or empty when the level was solved.
std::string PlayBySelection(FillManager& fill) {
  for (int taps = 0; taps < 200; ++taps) {
    if (fill.CheckGameOver()) return {};
    Grid* cell = fill.curSelectedGrids;
    if (!cell) return "a blank is open but none is selected";
    if (!cell->isSpaceGrid || cell->isRight)
      return fmt::format("the selection is on cell {}, which already holds its right character '{}'",
                         cell->id, cell->wordChar);
    FillGrid* pick = nullptr;
    for (FillGrid* c : fill.fillNodes)
      if (!pick && c->isUsed && c->node()->activeSelf() && c->wordChar == cell->wordChar) pick = c;
    if (!pick) return fmt::format("no candidate in the tray carries '{}'", cell->wordChar);
    fill.OnFillHandler(pick);
  }
  return "the level did not end after 200 taps";
}

// The board and tray on the resources the build wrote: the shipped dictionary and level files.
class ShippedSelectionTest : public PuzzleFixture {
 protected:
  void SetUp() override {
    PuzzleFixture::SetUp();
    engine::Resources::SetRoot(fs::path(IDIOM_BINARY_DIR) / "resources");
    engine::TemplateLoader::ClearCache();
    Build();
  }
};

TEST_F(ShippedSelectionTest, EveryShippedLevelInPlayOrderAndASpreadOfLaterFilesCanBePlayedByTheSelection) {
  // Level 190 is the one where the fallback used to land on a filled blank every time.
  std::vector<int> files;
  for (int n = 1; n <= GameplayConstants::levelMax; ++n) files.push_back(n);
  for (int n = GameplayConstants::levelMax + 1; n < GameplayConstants::levelNum; n += 29) files.push_back(n);
  int played = 0;
  for (int file : files) {
    engine::Random::InitState(static_cast<uint32_t>(file));
    GameplayConstants::levelMax = file;  // load this very file
    Load(file);
    GameplayConstants::Reset();
    ASSERT_EQ(board_->levelFile, file);
    EXPECT_EQ(PlayBySelection(*fill_), "") << "Level_" << file;
    ++played;
  }
  EXPECT_EQ(played, static_cast<int>(files.size()));
}

TEST_F(ShippedSelectionTest, GeneratedCrosswordsCanBePlayedByTheSelection) {
  int stuck = 0, played = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    engine::Random::InitState(seed);
    board_->many = 2 + static_cast<int>(seed % 7);                  // 2 ... 8 idioms
    board_->spaceNum = board_->many + static_cast<int>(seed % 11);  // up to ten blanks more than idioms
    board_->NewLevel();
    if (!board_->GetLevel()) continue;
    fill_->StartFill();
    ++played;
    std::string why = PlayBySelection(*fill_);
    if (!why.empty()) {
      ++stuck;
      ADD_FAILURE() << "seed " << seed << " (" << board_->many << " idioms): " << why;
    }
  }
  EXPECT_GT(played, 250);
  EXPECT_EQ(stuck, 0);
}

}  // namespace
}  // namespace puzzle_test
