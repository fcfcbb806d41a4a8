#pragma once
// One idiom of the current level: its cells in reading order, its characters, its dictionary word, the
// ids of its blank cells and the ids of the candidates currently placed in them (kept by the cells).
#include <string>
#include <vector>

#include "puzzle/word.hpp"

class Grid;

class Idiom {
 public:
  std::vector<Grid*> grids;
  std::vector<std::string> idiomChars;
  Word wordData;
  std::vector<int> selectedChars;
  std::vector<int> fills;

  // Judges the idiom after a placement in one of its blanks. Incomplete (fewer candidates than
  // blanks): true, nothing shown. A wrong blank: every wrong blank shakes, false. Otherwise solved:
  // the combo counts, its cells are solved and the success sequence runs, true.
  bool OnFill();
};
