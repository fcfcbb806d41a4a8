#pragma once
// A level file ("Data/Level/Level_N"): its idioms, in the order used everywhere afterwards.
#include <vector>

#include "engine/resources/json_record.hpp"
#include "puzzle/level_idiom_data.hpp"

struct LevelData {
  std::vector<LevelIdiomData> idioms;
  JSON_FIELDS(LevelData, idioms)
};
