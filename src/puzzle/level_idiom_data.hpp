#pragma once
// One idiom of a level file: its dictionary id, the board cell of each of its characters in reading
// order, and parallel to them the blank marks (1 = the player fills this cell).
#include <vector>

#include "engine/resources/json_record.hpp"

struct LevelIdiomData {
  int idiomId = -1;
  std::vector<int> grids;
  std::vector<int> selectedGrids;
  JSON_FIELDS(LevelIdiomData, idiomId, grids, selectedGrids)
};
