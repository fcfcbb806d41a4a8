#pragma once
// A dictionary word: its id (the entry's position in the dictionary) and its text. Only the crossword
// generator fills `chars` with the board positions of its characters; level files never use them.
#include <memory>
#include <string>
#include <vector>

#include "puzzle/word_char.hpp"

struct Word {
  int id = 0;
  std::string word;
  std::vector<std::shared_ptr<WordChar>> chars;
};
