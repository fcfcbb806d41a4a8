#pragma once
// Fits a random crossword onto the 9 x 9 level board and chooses its blanks; the part of a generated
// level that needs no cells, so the content builder and the game's board share it.
//
// Fit: a crossword of `many` words is built again until all of them were placed and it spans at most
// nine positions each way; y is negated so that a word laid along y reads downwards on the board (whose
// y grows upwards), then the crossword is shifted inside -4 ... 4 and moved towards the middle. The
// characters are moved in place, so the generator's words then sit on board positions.
#include <vector>

#include "puzzle/level_data.hpp"
#include "puzzle/word.hpp"

class Generator;

class CrosswordFit {
 public:
  // Crosswords tried before a fit gives up.
  static constexpr int kMaxAttempts = 2000;

  // Builds and fits a crossword of `many` words with `generator`; false (logged) when none fitted within
  // kMaxAttempts or `many` is below two. `attempts` receives the crosswords built.
  static bool Fit(Generator& generator, int many, int levelId, int* attempts = nullptr);
  // The board cell of every character of every word (9 (x + 4) + (y + 4)), -1 for a position off the board.
  static std::vector<std::vector<int>> WordCells(const std::vector<Word>& words);
  // The blanks of a generated level, as cell ids in the order chosen: one random character of each idiom
  // whose cells are not all blanks already, then, when there are fewer idioms than `spaceNum`, the rest
  // at random characters of random idioms that still have a shown cell.
  static std::vector<int> CreateBlank(const std::vector<std::vector<int>>& idiomCells, int spaceNum);
  // The level file record of fitted words with these blank cells.
  static LevelData ToLevelData(const std::vector<Word>& words, const std::vector<int>& blanks);
};
