#pragma once
// The board: a pool of 81 cells (one per board position, made once from the cell template under this
// component's node, which is the board area), and the loader that turns a level file into shown,
// labelled, centred cells and hands the blanks to the fill controller.
//
// Level numbers up to GameplayConstants::levelMax load their own file "Data/Level/Level_N"; above it,
// every load draws a file number from [levelMax, levelNum). A file that is missing, is not JSON or
// cannot be played (LevelValidator: the same rules the content check applies) is logged with its number
// and the reason, and another file of that range is drawn instead, a bounded number of times.
//
// Template property: "gridTemplate" (default "UI/Grid").
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "puzzle/board_geometry.hpp"
#include "puzzle/level.hpp"
#include "puzzle/level_data.hpp"
#include "puzzle/word.hpp"
#include "puzzle/word_char.hpp"

class Grid;

class IdiomManager : public engine::ComponentT<IdiomManager> {
 public:
  static constexpr int kPoolSize = BoardGeometry::kCells;
  // Files tried for one load before giving up (the first one included).
  static constexpr int kMaxLevelAttempts = 16;

  // The IdiomManager of the running scene; null before its Awake and after its destruction.
  static IdiomManager* Instance;

  IdiomManager() = default;

  void Awake() override;
  void OnDestroy() override;
  static constexpr auto Properties() {
    return std::tuple{engine::Property("gridTemplate", &IdiomManager::gridTemplate)};
  }

  // GridCreate, then FillManager::Init.
  void Init();
  // Builds the pool once; nothing when it exists.
  void GridCreate();
  // Loads, shows and centres a level, then builds the tray and selects the first blank.
  void LoadLevel(int level);
  void NextLevel(int levelId);
  // Builds a generated level instead of a file level: a random crossword of `many` idioms fitted onto the
  // board, `spaceNum` blanks wanted (at least one per idiom), the tray made for them. The board is not
  // centred and no blank is selected: FillManager::StartFill() starts play. No flow calls it; the debug
  // option --generated-level does. Works headless (it needs the pool, a Generator and a FillManager).
  void NewLevel();
  // Chooses the blanks of the current (generated) level: they turn red and fill Level::selectedGrids and
  // each idiom's selectedChars.
  void CreateBlank();
  // Moves the shown cells so that the level sits in the middle of the board.
  void SetCenter();

  Grid* GetGridForIndex(int index) const;
  int GetWordsCount() const;
  // The current level's idioms (empty before the first load).
  std::vector<Idiom>& GetWords();
  Level* GetLevel() const { return level.get(); }

  // The path of a level file.
  static std::string LevelPath(int file);
  // Reads one level file and checks it (LevelValidator) against a dictionary of `words`: true with the
  // file in `data` when it can be played, else false with the reason in `problem` (the first one found
  // and how many more there are).
  static bool ReadLevelFile(int file, const std::vector<Word>& words, LevelData& data, std::string& problem);

  engine::Rect rect;
  std::vector<Grid*> nodes;
  std::vector<Grid*> nodesShow;
  int ColumnCount = 0;
  std::string gridTemplate = "UI/Grid";
  std::unique_ptr<Level> level;
  int start = BoardGeometry::kMin;
  int end = BoardGeometry::kMax;
  // The file the current level came from (0 before the first load or when none could be played).
  int levelFile = 0;
  // For the generated-level path (crossword generator).
  std::vector<std::shared_ptr<WordChar>> charsList;
  std::vector<Word> words;
  int many = defaultMany;
  int levelId = 1;
  int spaceNum = defaultSpaceNum;

  // The debug option --generated-level: when set, the level screen plays NewLevel() (with many and
  // spaceNum) instead of level files. Boards made afterwards start with these many and spaceNum.
  static bool generatedLevels;
  static int defaultMany;
  static int defaultSpaceNum;

 private:
  // Resets the previous level's cells; those the next level uses (when given) stay shown.
  void ResetShown(const LevelData* next);
  void pushGrid(Idiom& idiom);
};
