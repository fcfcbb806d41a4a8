#pragma once
// What the level-complete window is handed: the idioms of the level just completed (copies: read their
// words, not their cells, which the next level reuses). Owned and reused by the fill controller.
#include <vector>

#include "puzzle/idiom.hpp"

struct GameEndWindowData {
  std::vector<Idiom> idioms;
};
