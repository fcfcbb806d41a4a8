#pragma once
// The game configuration file: one record per user label, and the switch of the outside source.
#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/resources/json_record.hpp"

namespace KorvexGames::Config {

template <class T>
class GameConfigGroup {
 public:
  std::vector<T> configs;
  bool enableConfigLoader = false;
  float configLoaderTimeout = 3;

  JSON_FIELDS(GameConfigGroup, configs, enableConfigLoader, configLoaderTimeout)

  // The record of a stored label, else a weighted draw over the labelRatio values, else the first
  // record; null only for a group without records.
  const T* GetConfigByLabel(const std::string& label) const {
    for (const T& config : configs)
      if (config.getUserLabel() == label) return &config;
    return GetConfigByLabel(label, engine::Random::Range(0, 100));
  }
  // The same with the draw r (0..99) given.
  const T* GetConfigByLabel(const std::string& label, int r) const {
    for (const T& config : configs)
      if (config.getUserLabel() == label) return &config;
    int64_t sum = 0;  // a fetched file may hold any ratios; their sum must not overflow
    for (const T& config : configs) {
      sum += config.getLabelRatio();
      if (r < sum) return &config;
    }
    return configs.empty() ? nullptr : &configs.front();
  }
};

}  // namespace KorvexGames::Config
