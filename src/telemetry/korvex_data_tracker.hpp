#pragma once
// The game's own tracker: each event goes as a JSON document {eventName, userInfo, parameters} through
// the event report, but only once the remote configuration is in place and switches it on. Its start
// event ("KorvexDataTracker_Init", with the full device map) goes out once per run, the first frame the
// switch is on; events before that are not queued.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "telemetry/data_tracker.hpp"

namespace KorvexGames::Tracking {

// The remote configuration's switches; nullopt while no remote record is in place.
struct TrackerSwitches {
  bool dataTracker = false;
  bool dataTrackerBase = false;
};

// The device facts of the maps, read once when the game loads.
struct TrackerDevice {
  std::string deviceModel, operatingSystem, version, idfa, internet, identifier, udid;
};

class KorvexDataTracker : public engine::ComponentT<KorvexDataTracker>, public DataTracker {
 public:
  using Map = std::vector<std::pair<std::string, std::string>>;

  // Fills the device maps and marks the tracker registered; switches: the remote record's switches;
  // send: the event channel (EventReport::SendEvent).
  void Setup(const TrackerDevice& device, std::function<std::optional<TrackerSwitches>()> switches,
             std::function<void(const std::string&)> send);

  // The run's tracker, for the base events; null when there is none.
  static KorvexDataTracker* Instance();

  void init(const std::string&) override {}
  void trackEvent(const std::string& eventName, const std::string& label,
                  const std::optional<Parameters>& parameters) override;
  void trackLevel(const std::string&, const std::string&) override {}
  static void trackBase(const std::string& eventName,
                        const std::optional<Parameters>& parameters = std::nullopt);
  void track(const std::string& eventName, const std::optional<Parameters>& parameters, Map& userinfo);

  void Update() override;
  void OnDestroy() override;

  bool IsRegister() const { return isRegister_; }
  bool IsTrackInit() const { return isTrackInit_; }
  const Map& userInfo() const { return userInfo_; }
  const Map& allUserInfo() const { return allUserInfo_; }

 private:
  bool isRegister_ = false;
  bool isTrackInit_ = false;
  Map userInfo_;
  Map allUserInfo_;
  std::function<std::optional<TrackerSwitches>()> switches_;
  std::function<void(const std::string&)> send_;
};

}  // namespace KorvexGames::Tracking
