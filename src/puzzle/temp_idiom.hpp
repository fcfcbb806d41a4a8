#pragma once
// One entry of the idiom dictionary ("idioms"), as the file writes it.
#include <string>

#include "engine/resources/json_record.hpp"

struct TempIdiom {
  std::string pron;    // pinyin, one syllable per character, separated by single spaces
  std::string word;    // the idiom itself
  std::string source;  // where it comes from
  std::string expl;    // what it means
  JSON_FIELDS(TempIdiom, pron, word, source, expl)
};
