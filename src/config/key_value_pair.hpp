#pragma once
// One key and value of the app configuration's platform lists (iosInfoPlist).
#include <string>

#include "engine/resources/json_record.hpp"

namespace KorvexGames::BuildTools::Config {

struct KeyValuePair {
  std::string key;
  std::string value;
  JSON_FIELDS(KeyValuePair, key, value)
};

}  // namespace KorvexGames::BuildTools::Config
