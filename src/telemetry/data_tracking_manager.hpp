#pragma once
// The one entry point of the game's analytics: an event goes, in order, to every registered tracker
// (an error of one does not stop the next), then to the platform analytics libraries that are
// configured. The user label of the remote configuration travels with every event.
//
// On the desktop the platform libraries are local sinks (see AnalyticsSink), each present only when
// its key is set in the app configuration.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "telemetry/analytics_sink.hpp"
#include "telemetry/data_tracker.hpp"

namespace KorvexGames::Tracking {

// The app configuration's keys, as the tracking reads them (its localised section already chosen).
struct TrackingKeys {
  std::string talkingDataKey;
  std::string channelID;
  std::string trackingIOKey;
  std::string appFlyersKey;
  std::string applicationID;
  std::string RangersAppLogId;
};

class DataTrackingManager {
 public:
  // sinkFolder: where the local sinks write; userLabel: the stored user label ("" when none);
  // trackBase: the base events of the game's own tracker (focus changes), may be empty.
  DataTrackingManager(std::filesystem::path sinkFolder, std::function<std::string()> userLabel,
                      std::function<void(const std::string&)> trackBase);
  ~DataTrackingManager();
  DataTrackingManager(const DataTrackingManager&) = delete;
  DataTrackingManager& operator=(const DataTrackingManager&) = delete;

  // The run's manager (installed by the composition root); null when there is none.
  static DataTrackingManager* Instance();
  static void Install(DataTrackingManager* manager);

  void Init(const TrackingKeys& appConfig);
  // The first tracker of a class stays; a second one is refused with an error line.
  void RegisterTracker(DataTracker* tracker);
  void trackEvent(const std::string& eventName, const std::optional<Parameters>& parameters = std::nullopt);
  void trackLevel(const std::string& type, const std::string& level);
  // The app gained (true) or lost (false) the focus.
  void OnApplicationFocus(bool focused);

 private:
  std::filesystem::path sinkFolder_;
  std::function<std::string()> userLabel_;
  std::function<void(const std::string&)> trackBase_;
  std::vector<std::pair<std::type_index, DataTracker*>> trackers_;
  std::string attributionKey_;  // empty until Init takes it from the app configuration
  std::string marketingKey_;
  std::unique_ptr<AnalyticsSink> usage_, attribution_, marketing_, behaviour_;
};

}  // namespace KorvexGames::Tracking
