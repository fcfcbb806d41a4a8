#pragma once
// The idiom dictionary as read from the resource "idioms": every entry in file order. The position of
// an entry is its id everywhere in the game.
#include <vector>

#include "engine/resources/json_record.hpp"
#include "puzzle/temp_idiom.hpp"

struct TempIdioms {
  std::vector<TempIdiom> idioms;
  JSON_FIELDS(TempIdioms, idioms)
};
