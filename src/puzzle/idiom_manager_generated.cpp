// The generated-level path of the board: a random crossword instead of a level file.
#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "puzzle/crossword_fit.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_manager.hpp"

bool IdiomManager::generatedLevels = false;
int IdiomManager::defaultMany = 6;
int IdiomManager::defaultSpaceNum = 10;

void IdiomManager::NewLevel() {
  if (static_cast<int>(nodes.size()) != kPoolSize) {
    engine::Log::Error("IdiomManager: a generated level cannot be built before the board's cells exist");
    return;
  }
  Generator* generator = Generator::Instance;
  if (!generator) {
    engine::Log::Error("IdiomManager: a generated level needs the idiom dictionary (no Generator)");
    return;
  }
  // The old cells are rested before the fit is tried, so a failed fit leaves no level behind, just
  // as when no file can be played.
  ResetShown(nullptr);
  levelFile = 0;
  if (!CrosswordFit::Fit(*generator, many, levelId)) {
    engine::Log::Errorf("IdiomManager: no generated level of {} idioms could be built", many);
    level.reset();
    words.clear();
    charsList.clear();
    if (FillManager::Instance) FillManager::Instance->CreatWaitSelected({});
    return;
  }
  // Fit leaves its result in the generator; words and characters are copied out here, and
  // WordCells gives the pool indices of each word in the same order as words.
  words = generator->GetWords();
  charsList = generator->board->charsList;
  std::vector<std::vector<int>> cells = CrosswordFit::WordCells(words);
  level = std::make_unique<Level>();
  // Sized up front for the same reason as in LoadLevel: pushGrid hands out the addresses of these
  // idioms.
  level->idioms.resize(words.size());
  for (size_t i = 0; i < words.size(); ++i) {
    Idiom& idiom = level->idioms[i];
    idiom.wordData = Word{words[i].id, words[i].word, {}};
    for (int cell : cells[i]) {
      Grid* grid = nodes[static_cast<size_t>(cell)];
      if (std::find(nodesShow.begin(), nodesShow.end(), grid) == nodesShow.end()) nodesShow.push_back(grid);
      idiom.grids.push_back(grid);
    }
    pushGrid(idiom);
  }
  // Follows the loop because it reads every idiom's cells, and because pushGrid sets each cell to
  // Static.
  CreateBlank();
  if (FillManager* fill = FillManager::Instance)
    fill->CreatWaitSelected(level->selectedGrids);
  else
    engine::Log::Error("IdiomManager: there is no FillManager to play the generated level");
}

void IdiomManager::CreateBlank() {
  if (!level) return;
  // Both the level's list and each idiom's list are emptied first, so a second call replaces the
  // choice instead of adding to it.
  level->selectedGrids.clear();
  std::vector<std::vector<int>> cells;
  for (Idiom& idiom : level->idioms) {
    idiom.selectedChars.clear();
    std::vector<int>& of = cells.emplace_back();
    for (Grid* grid : idiom.grids) of.push_back(grid->id);
  }
  // The ids come back as pool indices. They are appended without a duplicate check, unlike in
  // LoadLevel, so each is expected once; a repeated id would raise the number of candidates an
  // idiom waits for.
  for (int id : CrosswordFit::CreateBlank(cells, spaceNum)) {
    Grid* grid = nodes[static_cast<size_t>(id)];
    if (grid->back) grid->back->SetColor(Grid::kRed);
    level->selectedGrids.push_back(id);
    // Every idiom through the cell judges it, a crossing one in both.
    for (Idiom& idiom : level->idioms)
      if (std::find(idiom.grids.begin(), idiom.grids.end(), grid) != idiom.grids.end())
        idiom.selectedChars.push_back(id);
  }
}
