/*
 * Turns the generator's unbounded crossword into a level on the 9 x 9 board. Fit moves the
 * characters to board positions, WordCells reads these as cell indices, CreateBlank picks the
 * cells to hide, and ToLevelData writes cells and blanks into the level record. Fit has to come
 * first, because the indices are taken from the positions it leaves in the characters shared with
 * the words.
 */
#include "puzzle/crossword_fit.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "puzzle/board_geometry.hpp"
#include "puzzle/generator.hpp"

namespace {

using CharList = std::vector<std::shared_ptr<WordChar>>;

// Shift that brings the span [low, high] (at most nine wide) inside the board, -4 ... 4.
int ShiftInside(int low, int high) {
  // A span of at most nine can stick out on one side only. -6 ... 1 gets 6 - 4 = 2 and becomes -4
  // ... 3; 0 ... 7 gets 4 - 7 = -3 and becomes -3 ... 4.
  if (low < BoardGeometry::kMin) return std::abs(low) - BoardGeometry::kMax;
  if (high > BoardGeometry::kMax) return BoardGeometry::kMax - high;
  return 0;
}

void SortByX(CharList& chars) {
  std::stable_sort(chars.begin(), chars.end(), [](const auto& a, const auto& b) { return a->x < b->x; });
}

void SortByY(CharList& chars) {
  std::stable_sort(chars.begin(), chars.end(), [](const auto& a, const auto& b) { return a->y < b->y; });
}

}  // namespace

bool CrosswordFit::Fit(Generator& generator, int many, int levelId, int* attempts) {
  if (attempts) *attempts = 0;
  if (many < 2) {
    engine::Log::Errorf("CrosswordFit: a generated level needs at least two words (asked for {})", many);
    return false;
  }
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    if (attempts) *attempts = attempt;
    CharList chars = generator.GetCharList(many, levelId);
    // The generator may place fewer words than asked; such a crossword is dropped and counts as an
    // attempt.
    if (static_cast<int>(generator.GetWords().size()) < many || chars.empty()) continue;
    for (auto& c : chars) c->y = -c->y;
    SortByX(chars);
    // After the sort the first and last characters hold the lowest and highest x, so their
    // distance is the width. More than 8 cannot fit nine columns.
    if (std::abs(chars.front()->x - chars.back()->x) > BoardGeometry::kSpan) continue;
    const int a = ShiftInside(chars.front()->x, chars.back()->x);
    SortByY(chars);
    if (std::abs(chars.front()->y - chars.back()->y) > BoardGeometry::kSpan) continue;
    const int b = ShiftInside(chars.front()->y, chars.back()->y);
    engine::Log::Infof("CrosswordFit: shift {}##{}", a, b);
    for (auto& c : chars) {
      c->x += a;
      c->y += b;
    }
    // The list is still sorted by y here, so it needs sorting by x again before its ends give the
    // x range.
    SortByX(chars);
    // Half the difference of the two margins, rounded towards zero: -4 ... 1 gives (4 - 1) / 2 = 1
    // and becomes -3 ... 2, while -4 ... 3 gives 0 and stays.
    const int dx = (std::abs(chars.front()->x) - std::abs(chars.back()->x)) / 2;
    for (auto& c : chars) c->x += dx;
    SortByY(chars);
    const int dy = (std::abs(chars.front()->y) - std::abs(chars.back()->y)) / 2;
    for (auto& c : chars) c->y += dy;
    return true;
  }
  engine::Log::Errorf("CrosswordFit: no crossword of {} words fitted the board in {} tries", many,
                      kMaxAttempts);
  return false;
}

std::vector<std::vector<int>> CrosswordFit::WordCells(const std::vector<Word>& words) {
  std::vector<std::vector<int>> cells;
  cells.reserve(words.size());
  for (const Word& word : words) {
    std::vector<int>& of = cells.emplace_back();
    for (const auto& c : word.chars) {
      // The -1 keeps the list in step with the word's characters, so entry k still belongs to
      // character k.
      of.push_back(BoardGeometry::Inside(c->x, c->y) ? BoardGeometry::Index(c->x, c->y) : -1);
    }
  }
  return cells;
}

std::vector<int> CrosswordFit::CreateBlank(const std::vector<std::vector<int>>& idiomCells, int spaceNum) {
  std::vector<int> blanks;
  auto isBlank = [&blanks](int cell) {
    return std::find(blanks.begin(), blanks.end(), cell) != blanks.end();
  };
  auto shown = [&isBlank](const std::vector<int>& cells) {
    std::vector<int> free;
    for (int cell : cells)
      if (!isBlank(cell)) free.push_back(cell);
    return free;
  };
  for (const auto& cells : idiomCells) {
    std::vector<int> free = shown(cells);
    if (free.empty()) continue;
    blanks.push_back(free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))]);
  }
  // Counted from the idioms, not from the blanks chosen: four idioms with spaceNum 6 get two more
  // turns. With spaceNum 3 the result is negative and the loop is skipped, but the blanks from the
  // first pass stay.
  const int more = spaceNum - static_cast<int>(idiomCells.size());
  for (int i = 0; i < more; ++i) {
    // Rebuilt on each turn, because a blank on a crossing cell takes a shown cell from two idioms
    // at once. When no idiom has one left, the loop ends with fewer than spaceNum blanks.
    std::vector<size_t> open;
    for (size_t k = 0; k < idiomCells.size(); ++k)
      if (!shown(idiomCells[k]).empty()) open.push_back(k);
    if (open.empty()) break;
    const auto& cells =
        idiomCells[open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))]];
    std::vector<int> free = shown(cells);
    blanks.push_back(free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))]);
  }
  return blanks;
}

LevelData CrosswordFit::ToLevelData(const std::vector<Word>& words, const std::vector<int>& blanks) {
  LevelData data;
  std::vector<std::vector<int>> cells = WordCells(words);
  for (size_t i = 0; i < words.size(); ++i) {
    LevelIdiomData& entry = data.idioms.emplace_back();
    entry.idiomId = words[i].id;
    entry.grids = cells[i];
    // Runs parallel to grids: cells 40, 49, 58, 67 with 49 blank give 0, 1, 0, 0. A blank crossing
    // cell is marked 1 in both of its idioms.
    for (int cell : cells[i])
      entry.selectedGrids.push_back(std::find(blanks.begin(), blanks.end(), cell) != blanks.end() ? 1 : 0);
  }
  return data;
}
