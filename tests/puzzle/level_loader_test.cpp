// The dictionary owner, the level files, the board's pool and the loader.
#include <gtest/gtest.h>

#include <set>

#include "puzzle/idiom_grid_helper.hpp"
#include "puzzle_fixture.hpp"

namespace puzzle_test {
namespace {

using engine::LogType;

class LevelLoaderTest : public PuzzleFixture {};

TEST_F(LevelLoaderTest, DictionaryEntriesKeepTheirPositionsAndOddLengthsAreReportedNotCut) {
  Build();
  Generator* generator = Generator::Instance;
  ASSERT_NE(generator, nullptr);
  ASSERT_EQ(generator->wordsList.size(), 41u);
  EXPECT_EQ(generator->idioms.idioms.size(), 41u);
  // An entry's id is its position in the list, and level files refer to idioms by that id, so no
  // entry may be dropped or moved.
  EXPECT_EQ(generator->wordsList[29].id, 29);
  EXPECT_EQ(generator->wordsList[29].word, "百发百中");
  EXPECT_EQ(generator->idioms.idioms[0].pron, "yī xīn yī yì");
  EXPECT_EQ(CountLogs(LogType::Warning, "instead of four"), 0);

  WriteResource("odd.json",
                R"({"idioms": [{"word": "一心一意"}, {"word": "不管三七二十一", "pron": "bù guǎn"},
                                           {"word": "画龙"}, {"word": 7}]})");
  // False here does not mean that nothing was loaded: the four entries checked below are in the
  // list all the same.
  EXPECT_FALSE(generator->LoadDictionary("odd"));  // the number is reported and left out
  ASSERT_EQ(generator->wordsList.size(), 4u);
  EXPECT_EQ(generator->wordsList[1].word, "不管三七二十一");
  EXPECT_EQ(generator->wordsList[2].word, "画龙");
  // The entry whose word is a number keeps its place with an empty word, so the ids of entries
  // after such a one would not shift.
  EXPECT_EQ(generator->wordsList[3].word, "");
  EXPECT_EQ(CountLogs(LogType::Warning, "entry 1 \"不管三七二十一\" has 7 characters"), 1);
  EXPECT_EQ(CountLogs(LogType::Warning, "entry 2 \"画龙\" has 2 characters"), 1);

  EXPECT_FALSE(generator->LoadDictionary("nothing_here"));
  // A failed load also clears the words of the dictionary loaded before it.
  EXPECT_TRUE(generator->wordsList.empty());
  EXPECT_EQ(CountLogs(LogType::Error, "'nothing_here' is missing"), 1);
}

TEST_F(LevelLoaderTest, LevelsUpToLevelMaxLoadTheirOwnFileAndLaterOnesDrawFromTheRangeAtEveryLoad) {
  // The three copies have 3, 4 and 8 idioms, so the word count alone tells which file was really
  // loaded.
  WriteResource("Data/Level/Level_190.json", ReadResource("Data/Level/Level_1.json"));
  WriteResource("Data/Level/Level_191.json", ReadResource("Data/Level/Level_2.json"));
  WriteResource("Data/Level/Level_192.json", ReadResource("Data/Level/Level_3.json"));
  // The upper end is exclusive: with levelMax 190 and levelNum 193 the files to draw from are 190,
  // 191 and 192.
  GameplayConstants::levelNum = 193;  // levelMax stays 190
  Build();
  // Level 190 equals levelMax and still loads its own file; repeating the load shows that no draw
  // is involved.
  for (int i = 0; i < 3; ++i) {
    Load(190);
    EXPECT_EQ(board_->levelFile, 190);
    EXPECT_EQ(board_->GetWordsCount(), 3);
  }
  std::set<int> drawn;
  int changes = 0;
  int previous = 0;
  for (int i = 0; i < 30; ++i) {
    // Level 191 is past levelMax, so its number no longer names the file: any of the three may
    // come, and a new one is drawn at each load.
    Load(191);
    int file = board_->levelFile;
    EXPECT_GE(file, 190);
    EXPECT_LT(file, 193);
    drawn.insert(file);
    // previous is 0 only before the first draw, which therefore does not count as a change.
    changes += previous != 0 && file != previous;
    previous = file;
    const int expectedIdioms[] = {3, 4, 8};
    EXPECT_EQ(board_->GetWordsCount(), expectedIdioms[file - 190]);
  }
  // With even draws, the chance that 30 of them miss one of the three files is about 3 * (2/3)^30,
  // or 1 in 60,000.
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_GT(changes, 0);
  EXPECT_EQ(CountLogs(LogType::Error, ""), 0);
}

TEST_F(LevelLoaderTest, CrossingBlankIsListedOnceInTheLevelAndInBothIdioms) {
  EXPECT_EQ(IdiomGridHelper::GetGridIndex(8, -4, -4), 0);
  EXPECT_EQ(IdiomGridHelper::GetGridIndex(8, 4, 4), 80);
  EXPECT_EQ(IdiomGridHelper::GetGridIndex(8, -1, 1), 32);
  Build();
  Load(1);
  Level* level = board_->GetLevel();
  ASSERT_NE(level, nullptr);
  // Blanks are listed idiom by idiom: 23, 32, 41 from the first, then only 30 from the second
  // because 32 is already there, then 48.
  EXPECT_EQ(level->selectedGrids, (std::vector<int>{23, 32, 41, 30, 48}));
  ASSERT_EQ(level->idioms.size(), 3u);
  EXPECT_EQ(level->idioms[0].selectedChars, (std::vector<int>{23, 32, 41}));
  EXPECT_EQ(level->idioms[1].selectedChars, (std::vector<int>{32, 30}));
  EXPECT_EQ(level->idioms[2].selectedChars, (std::vector<int>{48}));
  EXPECT_EQ(level->idioms[1].idiomChars, (std::vector<std::string>{"心", "想", "事", "成"}));
  EXPECT_EQ(level->idioms[2].wordData.word, "意气风发");
  EXPECT_EQ(level->idioms[2].wordData.id, 10);
  Grid* crossing = Cell(32);
  // The cell points at the idioms stored inside the level, in level order, so these pointers are
  // good only as long as that level's list stays in place.
  EXPECT_EQ(crossing->idioms, (std::vector<Idiom*>{&level->idioms[0], &level->idioms[1]}));
  EXPECT_EQ(crossing->wordChar, "心");
  EXPECT_TRUE(crossing->isSpaceGrid);
  EXPECT_EQ(crossing->text(), "");
  EXPECT_EQ(Cell(50)->text(), "意");  // a given crossing
  EXPECT_EQ(Cell(50)->idioms.size(), 2u);
  EXPECT_EQ(Cell(50)->state, GridState::Static);
  EXPECT_FALSE(Cell(50)->isSpaceGrid);
  // Three idioms of four cells make 12, less one for each of the crossings 32 and 50.
  EXPECT_EQ(board_->nodesShow.size(), 10u);

  // One candidate per blank, carrying that blank's character; the blanks are waiting for them.
  std::multiset<int> ids;
  // The ids go into a multiset so that a second candidate for the crossing blank 32 would show up
  // as a duplicate.
  for (FillGrid* c : fill_->fillNodes) {
    ASSERT_TRUE(c->isUsed);
    ids.insert(c->id);
    EXPECT_EQ(c->wordChar, Cell(c->id)->wordChar);
    EXPECT_TRUE(c->node()->activeSelf());
  }
  EXPECT_EQ(ids, (std::multiset<int>{23, 30, 32, 41, 48}));
  // 23 is left out because loading through the fixture also starts play, which selects that blank
  // at once.
  for (int id : {30, 32, 41, 48}) EXPECT_EQ(Cell(id)->state, GridState::Alternative) << id;
  EXPECT_EQ(Cell(23)->state, GridState::Selection);
  int shown = 0;
  for (Grid* cell : board_->nodes) shown += cell->node()->activeSelf();
  EXPECT_EQ(shown, 10);
}

TEST_F(LevelLoaderTest, LevelsAreCentredByTheirSpanInTileWidths) {
  Build();
  // Nine tiles with a gap of 4 share the 1000 wide board: w is about 107.11 and the pitch about
  // 111.11.
  const float w = 1000.f / 9.f - 4.f;
  ASSERT_NEAR(Cell(0)->TileWidth, w, 1e-3);
  // Home positions: pitch w + 4, shifted 18 down.
  EXPECT_NEAR(Cell(80)->initPos.x, 4 * (w + 4), 1e-3);
  // Cell 80 is (4, 4), so its home is about (444.44, 426.44).
  EXPECT_NEAR(Cell(80)->initPos.y, 4 * (w + 4) - 18, 1e-3);
  struct Case {
    int level;
    // The shift is minus the middle of the span: for Level_2, x is -(-2 + 3) / 2 = -0.5 and y is
    // -(-1 + 2) / 2 = -0.5. Level_2 comes twice to show that shifts start from the home position
    // and do not add up over loads.
    engine::Vec2 moved;  // in tile widths
  };
  // Level_2 spans x -2..3, y -1..2; Level_1 x -2..1, y -2..1; Level_3 x -4..4, y -3..4.
  for (Case c :
       {Case{2, {-0.5f, -0.5f}}, Case{1, {0.5f, 0.5f}}, Case{3, {0.f, -0.5f}}, Case{2, {-0.5f, -0.5f}}}) {
    Load(c.level);
    for (Grid* cell : board_->nodesShow) {
      engine::Vec3 p = cell->node()->localPosition();
      // The shift is counted in tile widths w, not in the pitch w + 4, so half a tile is about
      // 53.56.
      EXPECT_NEAR(p.x, cell->initPos.x + c.moved.x * w, 1e-3) << "level " << c.level << " cell " << cell->id;
      EXPECT_NEAR(p.y, cell->initPos.y + c.moved.y * w, 1e-3) << "level " << c.level << " cell " << cell->id;
    }
  }
}

TEST_F(LevelLoaderTest, LoadingAnotherLevelResetsEveryCellOfThePreviousOne) {
  Build();
  Load(3);
  ASSERT_EQ(fill_->fillNodes.size(), 13u);
  // A wrong candidate in the blank 49 (如), accepted while its idiom is incomplete, and a shake on 16.
  Cell(49)->OnClick();
  Place(16);
  ASSERT_EQ(Cell(49)->text(), "想");
  Cell(16)->FailAnimation();
  // Short enough that the shake is still under way when the next level is loaded.
  Run(0.05f);
  std::vector<int> previous;
  // The ids are copied first because loading replaces the contents of nodesShow.
  for (Grid* cell : board_->nodesShow) previous.push_back(cell->id);

  Load(1);
  const std::set<int> now{23, 32, 41, 50, 31, 30, 29, 49, 48, 47};
  Level* level = board_->GetLevel();
  for (int id : previous) {
    Grid* cell = Cell(id);
    // These two must be reset even on cells that the new level uses again, so they are checked
    // before the shared cells are skipped.
    EXPECT_EQ(cell->fillId, -1) << id;
    EXPECT_FALSE(cell->isRight) << id;
    if (now.count(id)) continue;
    EXPECT_FALSE(cell->node()->activeSelf()) << id;
    EXPECT_EQ(cell->text(), "") << id;
    EXPECT_TRUE(cell->idioms.empty()) << id;
    EXPECT_EQ(cell->wordChar, "") << id;
    EXPECT_FALSE(cell->isSpaceGrid) << id;
    // A cell that leaves the board goes back to its exact home, losing both the level's centring
    // shift and the shake's offset.
    EXPECT_EQ(cell->node()->localPosition(), cell->initPos) << id;
    EXPECT_FALSE(cell->failedTween.IsPlaying()) << id;
  }
  // Cells both levels use carry only the new level.
  EXPECT_EQ(Cell(49)->text(), "气");
  EXPECT_FALSE(Cell(49)->isSpaceGrid);
  EXPECT_EQ(Cell(49)->state, GridState::Static);
  EXPECT_EQ(Cell(31)->idioms, (std::vector<Idiom*>{&level->idioms[1]}));
  EXPECT_EQ(Cell(31)->text(), "想");
  int shown = 0;
  for (Grid* cell : board_->nodes) shown += cell->node()->activeSelf();
  EXPECT_EQ(shown, 10);
  // The 81 cells are a fixed pool: loading a level shows and hides them but neither adds nor
  // removes any.
  EXPECT_EQ(board_->node()->childCount(), 81u);
  // The tray reuses its buttons: five in use and shown, the rest hidden.
  EXPECT_EQ(fill_->fillNodes.size(), 13u);
  int inUse = 0;
  for (FillGrid* c : fill_->fillNodes) {
    inUse += c->isUsed;
    EXPECT_EQ(c->node()->activeSelf(), c->isUsed);
  }
  EXPECT_EQ(inUse, 5);
  // Time has to pass here, since a shake left running would move the cell only in later frames.
  Run(0.5f);
  EXPECT_EQ(Cell(16)->node()->localPosition(), Cell(16)->initPos);  // its shake did not carry on
}

// A level file that cannot be played is logged with its number and another file of the random range
// is played instead.
TEST_F(LevelLoaderTest, BrokenLevelFilesFallBackToAnotherFileOfTheRange) {
  const std::string good = ReadResource("Data/Level/Level_1.json");
  // Puts the given first idiom in front of Level_1's other two, which stay valid, so the reported
  // fault can come only from the first.
  auto level1With = [](const std::string& first) {
    return R"({"idioms": [)" + first +
           R"(, {"idiomId": 1, "grids": [32, 31, 30, 29], "selectedGrids": [1, 0, 1, 0]},
                {"idiomId": 10, "grids": [50, 49, 48, 47], "selectedGrids": [0, 0, 1, 0]}]})";
  };
  struct Case {
    const char* name;
    std::string content;  // empty: no file
    // Searched for as a part of the logged text, so it need not be the whole message.
    const char* reason;
  };
  // Every reason the validator gives is listed in the content tests; here the way each kind of failure
  // reaches the log and the fallback.
  const std::vector<Case> cases = {
      {"missing", "", "the file is missing"},
      {"not JSON", R"({"idioms": [{"idiomId": 0, "grids": [23, 32)", "not valid JSON"},
      {"unknown idiom id",
       level1With(R"({"idiomId": 41, "grids": [23, 32, 41, 50], "selectedGrids": [1, 1, 1, 0]})"),
       "idioms[0].idiomId: unknown idiom id 41"},
      {"scattered cells",
       level1With(R"({"idiomId": 0, "grids": [23, 32, 41, 68], "selectedGrids": [1, 1, 1, 0]})"),
       "idioms[0].grids[3]: the cell 68 does not follow the cell 41"},
      {"several faults",
       level1With(R"({"idiomId": 0, "grids": [23, 32, 41, 81], "selectedGrids": [1, 1, 1, 0, 1]})"),
       "idioms[0].grids[3]: the cell 81 is off the board (0 to 80) (and 1 more)"},
      {"no idioms", R"({"idioms": []})", "idioms: the level has no idioms"},
  };
  // Level 5 still loads its own file, and the range to fall back on is 5 and 6, which leaves
  // Level_6 as the only playable choice.
  GameplayConstants::levelMax = 5;
  GameplayConstants::levelNum = 7;
  WriteResource("Data/Level/Level_6.json", good);
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file of the case before, so that each case sees only its own; removing a file
    // that does not exist is no error.
    std::filesystem::remove(root_ / "Data/Level/Level_5.json");
    if (!c.content.empty()) WriteResource("Data/Level/Level_5.json", c.content);
    engine::Log::ClearHistory();
    Load(5);
    EXPECT_EQ(board_->levelFile, 6);
    EXPECT_EQ(board_->GetWordsCount(), 3);
    // At least one, not exactly one: the fallback draws from a range that includes 5, so the
    // broken file may be tried and logged again.
    EXPECT_GE(CountLogs(LogType::Error, "Level_5 (for level 5) cannot be played: "), 1);
    EXPECT_GE(CountLogs(LogType::Error, c.reason), 1);
    // Level_6 is a copy of Level_1, whose five blanks must now be open for play.
    EXPECT_EQ(fill_->selectedGrids.size(), 5u);
    EXPECT_NE(Selected(), -1);
  }

  // Nothing playable in the range: a clear error, an empty board and tray, and no crash.
  GameplayConstants::levelNum = 6;
  WriteResource("Data/Level/Level_5.json", R"({"idioms": []})");
  engine::Log::ClearHistory();
  Load(8);
  EXPECT_EQ(board_->GetLevel(), nullptr);
  EXPECT_EQ(board_->levelFile, 0);
  // Each attempt logs one error, even when it draws the same file again, and the attempt limit
  // ends the search.
  EXPECT_EQ(CountLogs(LogType::Error, "cannot be played"), IdiomManager::kMaxLevelAttempts);
  EXPECT_EQ(CountLogs(LogType::Error, "no playable level file found for level 8"), 1);
  for (Grid* cell : board_->nodes) EXPECT_FALSE(cell->node()->activeSelf()) << cell->id;
  for (FillGrid* c : fill_->fillNodes) EXPECT_FALSE(c->isUsed);
  EXPECT_EQ(Selected(), -1);
  EXPECT_FALSE(fill_->Tips());
  EXPECT_TRUE(fill_->CheckGameOver());
  // Steps some frames with no level loaded, so that per-frame code also runs on the empty board
  // and tray.
  Run(0.5f);
}

}  // namespace
}  // namespace puzzle_test
