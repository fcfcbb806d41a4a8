/*
 * Builds the pool of board cells once, then turns a level number into a playable board. Init has
 * to run before LoadLevel, which refuses to work until the pool is full. A load finds a playable
 * file first, rests the previous level's cells, lays the new idioms over pool cells, centres them
 * and passes the blanks to FillManager. The scene tree owns the cells; nodes, nodesShow and the
 * idioms hold plain pointers to them.
 */
#include "puzzle/idiom_manager.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_grid_helper.hpp"
#include "puzzle/idiom_text.hpp"
#include "puzzle/level_validator.hpp"

IdiomManager* IdiomManager::Instance = nullptr;

namespace {

// GetWords hands this shared list out by mutable reference, so it is emptied on every call in case
// an earlier caller added to it.
std::vector<Idiom>& NoIdioms() {
  static std::vector<Idiom> none;
  none.clear();
  return none;
}

}  // namespace

void IdiomManager::Awake() {
  if (Instance && Instance != this && !Instance->isDestroyed())
    engine::Log::Warning("IdiomManager: a second IdiomManager awoke; it replaces the first");
  Instance = this;
}

void IdiomManager::OnDestroy() {
  // A manager that has already been replaced must not clear the pointer, or its successor would be
  // unregistered.
  if (Instance == this) Instance = nullptr;
}

void IdiomManager::Init() {
  GridCreate();
  if (FillManager::Instance)
    FillManager::Instance->Init();
  else
    engine::Log::Error("IdiomManager: there is no FillManager to initialise");
}

void IdiomManager::GridCreate() {
  if (!nodes.empty()) return;
  // This is the number of steps, not of cells: -4 to 4 gives 8 for nine cells, hence the + 1 where
  // the side is divided.
  ColumnCount = end - start;
  rect = node()->rect();
  float side = std::min(rect.width, rect.height);
  // Each cell gives up 4 units for the gap that ConvertTileToPos adds back to the pitch: a shorter
  // side of 900 gives 900 / 9 - 4 = 96.
  float cellSide = side / static_cast<float>(ColumnCount + 1) - 4;
  nodes.reserve(kPoolSize);
  // With x outside and y inside, the running id equals the board index 9 (x + 4) + (y + 4): the
  // centre (0, 0) is made as number 40. Level files use these numbers, so they index nodes
  // directly; swapping the loops would misplace every level.
  for (int x = start; x <= end; ++x) {
    for (int y = start; y <= end; ++y) {
      std::string error;
      auto copy = engine::TemplateLoader::Instantiate(gridTemplate, &error);
      Grid* cell = copy ? copy->GetComponent<Grid>() : nullptr;
      if (!cell) {
        engine::Log::Errorf("IdiomManager: the cell template '{}' gives no Grid{}{}; the board stays empty",
                            gridTemplate, error.empty() ? "" : ": ", error);
        // Dropping the partial pool leaves nodes either empty or complete, so LoadLevel refuses to
        // run and a later GridCreate can start over.
        for (Grid* made : nodes) made->node()->Destroy();
        nodes.clear();
        return;
      }
      int id = static_cast<int>(nodes.size());
      copy->SetName("Grid_" + std::to_string(id));
      node()->AddChild(std::move(copy));
      nodes.push_back(cell);
      // Init comes before ConvertTileToPos, which reads the tile size from the cell.
      cell->Init(id, x, y, cellSide);
      cell->initPos = IdiomGridHelper::ConvertTileToPos(*cell, x, y);
      cell->RestPos();
      cell->node()->SetActive(false);
    }
  }
}

std::string IdiomManager::LevelPath(int file) {
  return "Data/Level/Level_" + std::to_string(file);
}

bool IdiomManager::ReadLevelFile(int file, const std::vector<Word>& words, LevelData& data,
                                 std::string& problem) {
  data = {};
  problem.clear();
  const std::string path = LevelPath(file);
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    problem = "the file is missing";
    return false;
  }
  auto json = engine::ParseJson(*text, path);
  if (!json) {
    problem = "not valid JSON";
    return false;
  }
  const LevelValidator::Dictionary dictionary{
      words.size(), [&words](size_t id) { return std::string_view(words[id].word); }};
  // LoadLevel indexes the dictionary, the pool and the blank marks without range checks of its
  // own; it relies on this check having passed.
  const std::vector<LevelValidator::Fault> faults = LevelValidator::Check(*json, dictionary);
  if (!faults.empty()) {
    problem = faults.front().ToString();
    if (faults.size() > 1) problem += fmt::format(" (and {} more)", faults.size() - 1);
    return false;
  }
  if (!engine::FromJson(*json, data, path)) {
    problem = "some of its fields do not have the expected type";
    return false;
  }
  return true;
}

// Has to run while level still holds the old idioms, since their cells are the ones being rested.
// A crossing cell is rested once for each idiom through it, with the same argument each time.
void IdiomManager::ResetShown(const LevelData* next) {
  nodesShow.clear();
  if (!level) return;
  std::array<bool, kPoolSize> reused{};
  if (next)
    for (const LevelIdiomData& entry : next->idioms)
      for (int cell : entry.grids) reused[static_cast<size_t>(cell)] = true;
  for (Idiom& idiom : level->idioms)
    for (Grid* cell : idiom.grids) cell->Rest(!reused[static_cast<size_t>(cell->id)]);
}

void IdiomManager::LoadLevel(int number) {
  if (static_cast<int>(nodes.size()) != kPoolSize) {
    engine::Log::Errorf("IdiomManager: level {} cannot be loaded before the board's cells exist", number);
    return;
  }
  if (!Generator::Instance) {
    engine::Log::Errorf(
        "IdiomManager: level {} cannot be loaded: there is no idiom dictionary (no Generator)", number);
    return;
  }
  const int levelMax = GameplayConstants::levelMax;
  const int levelNum = GameplayConstants::levelNum;
  // Level levelMax itself still plays its own file; random draws start one above it.
  int file = number > levelMax ? engine::Random::Range(levelMax, levelNum) : number;
  LevelData data;
  bool playable = false;
  for (int attempt = 1; attempt <= kMaxLevelAttempts; ++attempt) {
    std::string problem;
    if (ReadLevelFile(file, Generator::Instance->wordsList, data, problem)) {
      playable = true;
      break;
    }
    // The replacement comes from the random range even when the requested level has a number of
    // its own below it, and the same file can be drawn twice.
    int next = engine::Random::Range(levelMax, levelNum);
    engine::Log::Errorf("IdiomManager: level file Level_{} (for level {}) cannot be played: {}{}", file,
                        number, problem,
                        attempt < kMaxLevelAttempts ? fmt::format("; trying Level_{} instead", next) : "");
    file = next;
  }

  // Waits until the search is over, because only then is it known which cells the next level
  // reuses. On failure null is passed and no cell is kept shown.
  ResetShown(playable ? &data : nullptr);
  if (!playable) {
    engine::Log::Errorf("IdiomManager: no playable level file found for level {} after {} attempts", number,
                        kMaxLevelAttempts);
    level.reset();
    levelFile = 0;
    if (FillManager::Instance) FillManager::Instance->CreatWaitSelected({});
    return;
  }

  levelFile = file;
  level = std::make_unique<Level>();
  // Sized once, before any cell is given the address of its idiom by pushGrid; growing the vector
  // later would move the idioms and leave those pointers dangling.
  level->idioms.resize(data.idioms.size());
  const Generator& generator = *Generator::Instance;
  for (size_t i = 0; i < data.idioms.size(); ++i) {
    const LevelIdiomData& entry = data.idioms[i];
    Idiom& idiom = level->idioms[i];
    idiom.wordData = generator.wordsList[static_cast<size_t>(entry.idiomId)];
    idiom.grids.resize(entry.grids.size());
    for (size_t j = 0; j < entry.grids.size(); ++j) {
      Grid* cell = nodes[static_cast<size_t>(entry.grids[j])];
      // A crossing cell turns up in several idioms but is listed once.
      if (std::find(nodesShow.begin(), nodesShow.end(), cell) == nodesShow.end()) nodesShow.push_back(cell);
      idiom.grids[j] = cell;
      if (entry.selectedGrids[j] == 1) {
        // The level lists a crossing blank once, so it gets one candidate, while each idiom
        // through it lists it as well. If cell 40 is a blank shared by two idioms, it is in
        // selectedGrids once and in both selectedChars, whose size Idiom::OnFill compares with
        // fills.
        auto& blanks = level->selectedGrids;
        if (std::find(blanks.begin(), blanks.end(), cell->id) == blanks.end()) blanks.push_back(cell->id);
        idiom.selectedChars.push_back(cell->id);
      }
    }
    pushGrid(idiom);
  }
  SetCenter();
  if (FillManager* fill = FillManager::Instance) {
    fill->CreatWaitSelected(level->selectedGrids);
    fill->StartFill();
  } else {
    engine::Log::Error("IdiomManager: there is no FillManager to play the level");
  }
}

void IdiomManager::pushGrid(Idiom& idiom) {
  idiom.fills.clear();
  idiom.idiomChars = IdiomText::SplitChars(idiom.wordData.word);
  // Needs at least as many characters as cells. A crossing cell is filled once per idiom and so is
  // told about each of them.
  for (size_t j = 0; j < idiom.grids.size(); ++j) {
    idiom.grids[j]->OnFill(idiom.idiomChars[j], &idiom);
    idiom.grids[j]->SetState(GridState::Static);
  }
}

void IdiomManager::NextLevel(int levelId_) {
  LoadLevel(levelId_);
}

void IdiomManager::SetCenter() {
  if (nodesShow.empty()) return;
  // The two sorts serve to read the extremes from the ends of the list. They also leave nodesShow
  // ordered by row from the bottom up and, as the second sort is stable, by column within a row.
  std::stable_sort(nodesShow.begin(), nodesShow.end(),
                   [](Grid* a, Grid* b) { return a->indexX < b->indexX; });
  int xmin = nodesShow.front()->indexX, xmax = nodesShow.back()->indexX;
  std::stable_sort(nodesShow.begin(), nodesShow.end(),
                   [](Grid* a, Grid* b) { return a->indexY < b->indexY; });
  int ymin = nodesShow.front()->indexY, ymax = nodesShow.back()->indexY;
  float w = nodesShow.front()->TileWidth;
  // Half the sum of the extremes is the middle of the occupied box: columns -4 to 2 give -1, one
  // tile width left of the board's centre.
  engine::Vec3 offset{static_cast<float>(xmin + xmax) * 0.5f * w, static_cast<float>(ymin + ymax) * 0.5f * w,
                      0};
  for (Grid* cell : nodesShow) cell->SetOffsetPos(offset);
}

Grid* IdiomManager::GetGridForIndex(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= nodes.size()) return nullptr;
  return nodes[static_cast<size_t>(index)];
}

int IdiomManager::GetWordsCount() const {
  return level ? static_cast<int>(level->idioms.size()) : 0;
}

std::vector<Idiom>& IdiomManager::GetWords() {
  return level ? level->idioms : NoIdioms();
}
