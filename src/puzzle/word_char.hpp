#pragma once
// One character placed on the crossword generator's board; a crossing character is shared by both
// of its words.
#include <string>

#include "puzzle/char_direction.hpp"

struct WordChar {
  std::string c;  // one character (a code point, held as UTF-8)
  CharDirection direction = CharDirection::HORIZONTAL;
  int x = 0;
  int y = 0;
};
