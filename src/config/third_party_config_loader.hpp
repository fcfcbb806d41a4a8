#pragma once
// An outside source of the game configuration, asked for a replacement group when the file switches
// enableConfigLoader on. The game passes none.
#include <string>

#include "engine/core/task.hpp"

namespace KorvexGames::Config {

class ThirdPartyConfigLoader {
 public:
  virtual ~ThirdPartyConfigLoader() = default;
  // The configuration text the source produced.
  virtual std::string getConfig() = 0;
  // Fetches a configuration, given the current text and a time limit in seconds.
  virtual engine::Task loadConfig(std::string defaultConfig, float timeout) = 0;
};

}  // namespace KorvexGames::Config
