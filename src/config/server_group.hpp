#pragma once
// One list of server base addresses of the game configuration.
#include <string>
#include <vector>

#include "engine/resources/json_record.hpp"

namespace KorvexGames::Config {

struct ServerGroup {
  std::vector<std::string> urls;
  JSON_FIELDS(ServerGroup, urls)
};

}  // namespace KorvexGames::Config
