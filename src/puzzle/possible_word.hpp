#pragma once
// A way to cross an anchor character with a new word: the position inside the new word of the character
// it shares with the anchor, and that character.
#include <string>

struct PossibleWord {
  int startCharIndex = 0;
  std::string c;  // one character (a code point, held as UTF-8)
};
