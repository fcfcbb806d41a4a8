#pragma once
// What every configuration record offers the ad manager, the trackers and the error report.
#include <cstdint>
#include <string>

namespace KorvexGames::Config {

class IGameConfig {
 public:
  virtual ~IGameConfig() = default;
  virtual std::string getUserLabel() const = 0;
  virtual int32_t getLabelRatio() const = 0;
  virtual int32_t getAdLoadInterval() const = 0;
  virtual bool shouldPreloadAdBeforeShow() const = 0;
  virtual bool shouldPreloadAdAfterClose() const = 0;
  virtual bool shouldPreLoadBeforeCheck() const = 0;
  virtual bool shouldOpenErrorReport() const = 0;
  virtual bool shouldOpenDataTracker() const = 0;
  virtual bool shouldOpenDataTrackerBase() const = 0;
};

}  // namespace KorvexGames::Config
