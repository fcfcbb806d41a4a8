#pragma once
// The level being played: its idioms over the board cells, and the distinct blank cells in order of
// first appearance (idiom order, then character order).
#include <vector>

#include "puzzle/idiom.hpp"

struct Level {
  std::vector<Idiom> idioms;
  std::vector<int> selectedGrids;
};
