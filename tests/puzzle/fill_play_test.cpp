// Judging, the selection order, the hint, the shake and pulse, taps on cells and the level end.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/image.hpp"
#include "puzzle_fixture.hpp"

namespace puzzle_test {
namespace {

// Level_1: 一心一意 across cells 23 32 41 50 (blanks 23 32 41), 心想事成 down 32 31 30 29 (blanks 32 30),
// 意气风发 down 50 49 48 47 (blank 48). 32 is a crossing blank, 50 a given crossing.
class FillPlayTest : public PuzzleFixture {
 protected:
  void SetUp() override {
    PuzzleFixture::SetUp();
    Build();
  }
  engine::Color Face(int id) { return Cell(id)->content->color(); }
  engine::Color Ink(int id) { return Cell(id)->word->color(); }
  bool Highlighted(int id) { return Cell(id)->back->node()->activeSelf(); }
};

TEST_F(FillPlayTest, FirstSelectionIsTheBlankNearestTheTopLeftCornerWhateverTheShuffle) {
  std::set<std::vector<int>> trays;
  std::set<int> tiedFirsts;
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    engine::Random::InitState(seed);
    Load(1);
    EXPECT_EQ(Selected(), 23);
    EXPECT_EQ(Cell(23)->state, GridState::Selection);
    EXPECT_TRUE(Highlighted(23));
    std::vector<int> tray;
    for (FillGrid* c : fill_->fillNodes) tray.push_back(c->id);
    trays.insert(tray);
    Load(3);
    EXPECT_EQ(Selected(), 16);  // (-3, 3)
    // Level_2: (-2, 1) and (-1, 2) are equally near; either may come first.
    Load(2);
    tiedFirsts.insert(Selected());
  }
  EXPECT_GT(trays.size(), 1u);  // the tray order is shuffled
  EXPECT_TRUE(tiedFirsts == std::set<int>({23, 33}) || tiedFirsts == std::set<int>({23}) ||
              tiedFirsts == std::set<int>({33}));
}

TEST_F(FillPlayTest, TrayCellsAreSizedByTheTrayHeightOnWideScreensAndByItsColumnsOtherwise) {
  struct Case {
    int width, height;
    float side;
  };
  // The tray is 1000 x 420 with six columns.
  for (Case c : {Case{1080, 1920, 1000.f / 6 - 5}, Case{1080, 1458, 420.f / 3 - 5},
                 Case{1080, 1400, 420.f / 3 - 5}, Case{1080, 1500, 1000.f / 6 - 5}}) {
    engine::Platform::SetScreenSize(c.width, c.height);
    fill_->Init();
    EXPECT_NEAR(fill_->fillLayout->cellSize.x, c.side, 1e-3) << c.width << "x" << c.height;
    EXPECT_NEAR(fill_->fillLayout->cellSize.y, c.side, 1e-3) << c.width << "x" << c.height;
  }
  EXPECT_FLOAT_EQ(fill_->waitOver, 1.0f);
}

TEST_F(FillPlayTest, WrongCandidateIsAcceptedSilentlyWhileItsIdiomIsIncomplete) {
  Load(1);
  Place(30);  // 事 into 23 (一)
  EXPECT_EQ(Cell(23)->text(), "事");
  EXPECT_EQ(Cell(23)->state, GridState::WaitInspection);
  EXPECT_FALSE(Cell(23)->isRight);
  EXPECT_FALSE(Cell(23)->failedTween.IsPlaying());
  EXPECT_EQ(Face(23), Grid::kYellow);
  EXPECT_EQ(Ink(23), Cell(23)->Default);
  EXPECT_FALSE(Candidate(30)->node()->activeSelf());
  EXPECT_EQ(Count("sound false"), 0);
  EXPECT_EQ(Selected(), 32);  // the next blank of the idiom
  EXPECT_EQ(board_->GetLevel()->idioms[0].fills, (std::vector<int>{30}));
}

TEST_F(FillPlayTest, CompletingAnIdiomWithOneWrongBlankShakesItAndKeepsTheSelection) {
  Load(1);
  Place(30);  // wrong into 23, accepted
  Place(32);  // right into 32; the selection comes back to 23, which holds a wrong candidate
  EXPECT_EQ(Selected(), 23);
  Cell(41)->OnClick();
  EXPECT_EQ(Cell(23)->state, GridState::WaitInspection);  // left holding its candidate
  Place(41);                                              // right, and completes 一心一意 with 23 wrong
  EXPECT_EQ(Selected(), 41);
  EXPECT_TRUE(Cell(41)->isRight);
  for (int id : {23, 41}) {
    EXPECT_EQ(Cell(id)->state, GridState::Fail) << id;
    EXPECT_TRUE(Cell(id)->failedTween.IsPlaying()) << id;
    EXPECT_EQ(Face(id), Grid::kYellow) << id;
    EXPECT_EQ(Ink(id), Grid::kRed) << id;
  }
  // Only the blank just filled is set to Fail with its highlight and sound; the other one just shakes.
  EXPECT_TRUE(Highlighted(41));
  EXPECT_FALSE(Highlighted(23));
  EXPECT_EQ(Count("sound false"), 1);
  EXPECT_EQ(Count("hit"), 0);

  // A second shake while the first runs recolours but does not start the movement again.
  const engine::Vec3 home = Cell(41)->node()->localPosition();
  Run(0.15f);
  EXPECT_GT(Cell(41)->node()->localPosition().x, home.x + 1.f);
  auto running = Cell(41)->failedTween.tween();
  Cell(41)->content->SetColor(engine::Color::White());
  Cell(41)->word->SetColor(engine::Color::White());
  fill_->ErrorTips();
  EXPECT_EQ(Face(41), Grid::kYellow);
  EXPECT_EQ(Ink(41), Grid::kRed);
  EXPECT_EQ(Cell(41)->failedTween.tween(), running);
  Run(0.5f);
  EXPECT_FALSE(Cell(41)->failedTween.IsPlaying());
  EXPECT_NEAR(Cell(41)->node()->localPosition().x, home.x, 1e-3);
  EXPECT_NEAR(Cell(23)->node()->localPosition().x, Cell(23)->initPos.x + 0.5f * Cell(23)->TileWidth, 1e-3);

  // Taking the wrong one back and placing the right one solves the idiom.
  Cell(23)->OnClick();
  EXPECT_EQ(Cell(23)->text(), "");
  EXPECT_TRUE(Candidate(30)->node()->activeSelf());
  EXPECT_FALSE(Highlighted(41));  // left in Fail: only its highlight goes
  EXPECT_EQ(Cell(41)->state, GridState::Fail);
  EXPECT_EQ(Ink(23), Grid::kRed);  // selected after a Fail
  Place(23);
  EXPECT_EQ(Count("hit"), 1);
  for (int id : {23, 32, 41}) {
    EXPECT_FALSE(Cell(id)->isSpaceGrid) << id;
    EXPECT_EQ(Cell(id)->state, GridState::Static) << id;
  }
}

TEST_F(FillPlayTest, WrongCandidateOnACrossingCompletesOneIdiomAndIsStillAccepted) {
  Load(1);
  Place(23);
  Cell(41)->OnClick();
  Place(41);
  ASSERT_EQ(Selected(), 32);
  Place(30);  // 事 into the crossing 32 (心): 一心一意 fails, 心想事成 is still incomplete
  EXPECT_EQ(Cell(32)->state, GridState::Fail);
  EXPECT_TRUE(Cell(32)->failedTween.IsPlaying());
  EXPECT_EQ(Ink(32), Grid::kRed);
  EXPECT_EQ(Count("sound false"), 0);
  EXPECT_EQ(Selected(), 30);  // moved on, down the other idiom
  EXPECT_EQ(Count("hit"), 0);
}

TEST_F(FillPlayTest, CandidateWithTheSameCharacterMadeForAnotherBlankSolvesIt) {
  Load(1);
  Place(41);  // the 一 made for 41 into 23
  EXPECT_TRUE(Cell(23)->isRight);
  Place(32);
  ASSERT_EQ(Selected(), 41);
  Place(23);  // the 一 made for 23 into 41
  EXPECT_EQ(Count("hit"), 1);
  EXPECT_EQ(Count("sound false"), 0);
  for (int id : {23, 41}) {
    EXPECT_TRUE(Cell(id)->isRight);
    EXPECT_FALSE(Cell(id)->isSpaceGrid);
  }
  EXPECT_EQ(fill_->selectedGrids.size(), 2u);  // 30 and 48 remain
  // The solved idiom's cells pulse one after the other, then show the solved face.
  Run(0.05f);
  EXPECT_FALSE(Cell(23)->successTween.IsPlaying());
  Run(0.1f);
  EXPECT_TRUE(Cell(23)->successTween.IsPlaying());
  EXPECT_FALSE(Cell(32)->successTween.IsPlaying());
  Run(0.5f);
  for (int id : {23, 32, 41, 50}) {
    EXPECT_EQ(Cell(id)->state, GridState::Success) << id;
    EXPECT_NEAR(Cell(id)->node()->localScale().x, 1.f, 1e-4) << id;
    EXPECT_EQ(Ink(id), engine::Color::White());
  }
  EXPECT_EQ(Count("sound ture"), 4);
}

TEST_F(FillPlayTest, Hints) {
  // No level yet: nothing is selected.
  EXPECT_FALSE(fill_->Tips());

  Load(1);
  EXPECT_TRUE(fill_->Tips());
  EXPECT_EQ(Cell(23)->text(), "一");
  EXPECT_EQ(Cell(23)->fillId, 23);
  EXPECT_FALSE(Candidate(23)->node()->activeSelf());
  EXPECT_EQ(Selected(), 32);

  // The blank's own candidate sits in another blank: it is placed here as well, and stays there too.
  Cell(30)->OnClick();
  Place(41);  // the 一 made for 41 into 30, accepted (心想事成 is incomplete)
  Cell(41)->OnClick();
  EXPECT_TRUE(fill_->Tips());
  EXPECT_EQ(Cell(41)->text(), "一");
  EXPECT_EQ(Cell(41)->fillId, 41);
  EXPECT_EQ(Cell(30)->text(), "一");
  EXPECT_EQ(Cell(30)->fillId, 41);
  EXPECT_FALSE(Candidate(41)->node()->activeSelf());

  // The selected blank already holds its own candidate (it failed with another): it stays there and
  // does not come back to the tray.
  Load(1);
  Place(30);
  Place(32);
  Cell(41)->OnClick();
  Place(41);
  ASSERT_EQ(Selected(), 41);
  EXPECT_TRUE(fill_->Tips());
  EXPECT_EQ(Cell(41)->fillId, 41);
  EXPECT_FALSE(Candidate(41)->node()->activeSelf());

  // A solved level has nothing selected.
  Load(1);
  SolveAll();
  EXPECT_EQ(Selected(), -1);
  EXPECT_FALSE(fill_->Tips());
  EXPECT_TRUE(fill_->CheckGameOver());
}

TEST_F(FillPlayTest, TapsOnCells) {
  Load(1);
  // The selected blank again: still selected.
  Cell(23)->OnClick();
  EXPECT_EQ(Selected(), 23);
  EXPECT_EQ(Cell(23)->state, GridState::Selection);
  EXPECT_TRUE(Highlighted(23));
  // A given character: nothing happens.
  Cell(50)->OnClick();
  Cell(29)->OnClick();
  EXPECT_EQ(Selected(), 23);
  EXPECT_EQ(Cell(50)->state, GridState::Static);
  // Another blank: the old one, empty, goes back to Alternative.
  Cell(48)->OnClick();
  EXPECT_EQ(Selected(), 48);
  EXPECT_EQ(Cell(23)->state, GridState::Alternative);
  EXPECT_FALSE(Highlighted(23));
  // A filled blank: its candidate goes back to the tray and it is selected.
  Place(30);  // wrong into 48: 意气风发 fails, the selection stays
  ASSERT_EQ(Selected(), 48);
  Cell(23)->OnClick();
  EXPECT_EQ(Cell(48)->state, GridState::Fail);
  Cell(48)->OnClick();
  EXPECT_EQ(Cell(48)->fillId, -1);
  EXPECT_EQ(Cell(48)->text(), "");
  EXPECT_TRUE(Candidate(30)->node()->activeSelf());
  EXPECT_EQ(Cell(23)->state, GridState::Alternative);
  // A solved cell: nothing happens.
  Place(48);
  ASSERT_EQ(Count("hit"), 1);
  const int selected = Selected();
  Cell(48)->OnClick();
  EXPECT_EQ(Selected(), selected);
  EXPECT_EQ(Cell(48)->state, GridState::Static);
  // A tap on a candidate with nothing selected is ignored.
  SolveAll();
  FillGrid* any = fill_->fillNodes.front();
  fill_->OnFillHandler(any);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "with no blank selected"), 1);
}

TEST_F(FillPlayTest, ThreeIdiomLevelEndsOneSecondAfterTheEleventhCoinLands) {
  Load(1);
  double eleventh = -1, twelfth = -1;
  // One placement every 0.3 s, so the idioms (and their coins) come apart.
  for (int guard = 0; fill_->curSelectedGrids && guard < 10; ++guard) {
    FillGrid* pick = nullptr;
    for (FillGrid* c : fill_->fillNodes) {
      if (!pick && c->isUsed && c->node()->activeSelf() && c->wordChar == fill_->curSelectedGrids->wordChar)
        pick = c;
    }
    ASSERT_NE(pick, nullptr);
    fill_->OnFillHandler(pick);
    for (int f = 0; f < 18; ++f) {
      world->Step(kFrame);
      if (GameplayConstants::levelGoldNum >= 11 && eleventh < 0) eleventh = world->time();
    }
  }
  EXPECT_EQ(Count("hit"), 3);
  for (int f = 0; f < 400 && windowTimes.empty(); ++f) {
    world->Step(kFrame);
    if (GameplayConstants::levelGoldNum >= 11 && eleventh < 0) eleventh = world->time();
    if (GameplayConstants::levelGoldNum >= 12 && twelfth < 0) twelfth = world->time();
    if (eleventh >= 0 && world->time() < eleventh + 0.99) {
      EXPECT_TRUE(windowTimes.empty());
    }
  }
  ASSERT_EQ(windowTimes.size(), 1u);
  ASSERT_GE(eleventh, 0);
  EXPECT_GT(twelfth, eleventh);  // the last coin lands after the end was triggered
  EXPECT_GE(windowTimes[0] - eleventh, 1.0 - 1e-4);
  EXPECT_LE(windowTimes[0] - eleventh, 1.0 + kFrame + 1e-4);
  EXPECT_EQ(windowIdioms, 3u);
  EXPECT_EQ(Count("redPacketNew"), 1);
  EXPECT_TRUE(fill_->gameOver);
  // The last coin's repeat of the end sequence stops at the flag.
  Run(2.f);
  EXPECT_EQ(windowTimes.size(), 1u);
  EXPECT_EQ(GameplayConstants::levelGoldNum, 12);
  EXPECT_EQ(fill_->fillNum, 13);

  // The next level starts counting afresh.
  Load(2);
  EXPECT_EQ(GameplayConstants::levelGoldNum, 0);
  EXPECT_FALSE(fill_->gameOver);
  EXPECT_EQ(fill_->fillNum, 1);
}

}  // namespace
}  // namespace puzzle_test
