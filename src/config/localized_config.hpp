#pragma once
// One language section of the app configuration: the address of the remote game configuration and the
// usage-analytics key for that language.
#include <string>

#include "engine/resources/json_record.hpp"

namespace KorvexGames::BuildTools::Config {

struct LocalizedConfig {
  std::string lang;  // "cn" or "en"
  // Address template of the remote game configuration: {0} the app version, {1} Unix milliseconds.
  std::string configURL;
  std::string logo;
  std::string iosLangName;
  std::string applicationName;
  std::string talkingDataKey;
  JSON_FIELDS(LocalizedConfig, lang, configURL, logo, iosLangName, applicationName, talkingDataKey)
};

}  // namespace KorvexGames::BuildTools::Config
