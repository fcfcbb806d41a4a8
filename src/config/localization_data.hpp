#pragma once
// A translation table, the shipped text resource "Lang/<language>": the font for the language and the
// texts, each keyed by the text as the screen templates write it.
#include <string>
#include <vector>

#include "engine/resources/json_record.hpp"

namespace KorvexGames::i18n {

struct LocalizationItem {
  std::string key;
  std::string value;
  JSON_FIELDS(LocalizationItem, key, value)
};

struct LocalizationData {
  std::string fontPath;
  std::vector<LocalizationItem> items;
  JSON_FIELDS(LocalizationData, fontPath, items)
};

}  // namespace KorvexGames::i18n
