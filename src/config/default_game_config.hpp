#pragma once
// The keys every configuration record starts with: its user label and weight, the ad preload policy
// and the switches of the maker's tracker and the error report.
#include <string>

#include "config/i_game_config.hpp"
#include "engine/resources/json_record.hpp"

namespace KorvexGames::Config {

class DefaultGameConfig : public IGameConfig {
 public:
  std::string userLabel = "UserA";
  int32_t labelRatio = 100;
  int32_t adLoadInterval = 4;  // seconds; 0 or less preloads once
  bool preloadAdBeforeShow = false;
  bool preloadAdAfterClose = false;
  bool preloadBeforeCheck = false;
  bool openErrorReport = false;
  bool openDataTracker = false;
  bool openDataTrackerBase = false;

  JSON_FIELDS(DefaultGameConfig, userLabel, labelRatio, adLoadInterval, preloadAdBeforeShow,
              preloadAdAfterClose, preloadBeforeCheck, openErrorReport, openDataTracker, openDataTrackerBase)

  std::string getUserLabel() const override { return userLabel; }
  int32_t getLabelRatio() const override { return labelRatio; }
  int32_t getAdLoadInterval() const override { return adLoadInterval; }
  bool shouldPreloadAdBeforeShow() const override { return preloadAdBeforeShow; }
  bool shouldPreloadAdAfterClose() const override { return preloadAdAfterClose; }
  bool shouldPreLoadBeforeCheck() const override { return preloadBeforeCheck; }
  bool shouldOpenErrorReport() const override { return openErrorReport; }
  bool shouldOpenDataTracker() const override { return openDataTracker; }
  bool shouldOpenDataTrackerBase() const override { return openDataTrackerBase; }
};

}  // namespace KorvexGames::Config
