#pragma once
// A per-language layout override of a translated label, set in the template.
#include <string>

#include "engine/resources/json_record.hpp"

namespace KorvexGames::i18n {

struct LangTextConfig {
  std::string langName;
  bool bestFit = false;
  int fontSize = 0;  // 0 keeps the label's size
  int height = 0;    // 0 keeps the label's height
  JSON_FIELDS(LangTextConfig, langName, bestFit, fontSize, height)
  bool operator==(const LangTextConfig&) const = default;
};

}  // namespace KorvexGames::i18n
