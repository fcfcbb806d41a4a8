/*
 * Builds a JSON document per event and hands it to the send callback. Setup must come first: it
 * stores the callbacks, fills the device maps and makes this tracker the one trackBase uses.
 * Update, trackEvent and trackBase each ask for the switches at the moment of the call, and all
 * three end in track, which stamps the time and sends.
 */
#include "telemetry/korvex_data_tracker.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"

namespace KorvexGames::Tracking {

namespace {

KorvexDataTracker* gInstance = nullptr;

// Replaces the value in place so the entry keeps its position; an unknown key goes to the end.
void SetEntry(KorvexDataTracker::Map& map, const std::string& key, const std::string& value) {
  for (auto& [k, v] : map) {
    if (k == key) {
      v = value;
      return;
    }
  }
  map.emplace_back(key, value);
}

// ordered_json keeps the insertion order, where plain json would sort the keys.
nlohmann::ordered_json ToObject(const std::vector<std::pair<std::string, std::string>>& entries) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [k, v] : entries) object[k] = v;
  return object;
}

}  // namespace

void KorvexDataTracker::Setup(const TrackerDevice& device,
                              std::function<std::optional<TrackerSwitches>()> switches,
                              std::function<void(const std::string&)> send) {
  switches_ = std::move(switches);
  send_ = std::move(send);
  allUserInfo_ = {{"device", "android"},
                  {"deviceModel", device.deviceModel},
                  {"operatingSystem", device.operatingSystem},
                  {"version", device.version},
                  {"idfa", device.idfa},
                  {"internet", device.internet},
                  {"currentTimeMillis", std::to_string(engine::Clock::Get().UtcMillis())},
                  {"identifier", device.identifier},
                  {"udid", device.udid}};
  userInfo_ = {{"identifier", device.identifier}, {"idfa", device.idfa}};
  isRegister_ = true;
  gInstance = this;
}

KorvexDataTracker* KorvexDataTracker::Instance() {
  return gInstance;
}

void KorvexDataTracker::OnDestroy() {
  // A tracker set up later stays the current one when an earlier one is destroyed.
  if (gInstance == this) gInstance = nullptr;
}

void KorvexDataTracker::Update() {
  if (isTrackInit_ || !switches_) return;
  std::optional<TrackerSwitches> on = switches_();
  if (!on || !on->dataTracker) return;
  // Set before sending, so later frames return at the first check; while the switches are absent
  // or off it stays false and the next frame asks again.
  isTrackInit_ = true;
  track("KorvexDataTracker_Init", std::nullopt, allUserInfo_);
}

void KorvexDataTracker::trackEvent(const std::string& eventName, const std::string&,
                                   const std::optional<Parameters>& parameters) {
  if (!switches_) return;
  std::optional<TrackerSwitches> on = switches_();
  // Ordinary events carry the short map; the full one goes only with the start event.
  if (on && on->dataTracker) track(eventName, parameters, userInfo_);
}

void KorvexDataTracker::trackBase(const std::string& eventName, const std::optional<Parameters>& parameters) {
  KorvexDataTracker* self = gInstance;
  if (!self || !self->switches_) return;
  std::optional<TrackerSwitches> on = self->switches_();
  // Base events have their own switch, so they can be on while dataTracker is off.
  if (on && on->dataTrackerBase) self->track(eventName, parameters, self->userInfo_);
}

void KorvexDataTracker::track(const std::string& eventName, const std::optional<Parameters>& parameters,
                              Map& userinfo) {
  if (!isRegister_) return;
  engine::Log::Info("####Korvex DataTracker: eventId:" + eventName);
  // Written into the caller's map itself: the first ordinary event appends the entry to userInfo_,
  // later ones overwrite it.
  SetEntry(userinfo, "currentTimeMillis", std::to_string(engine::Clock::Get().UtcMillis()));
  nlohmann::ordered_json data = {{"eventName", eventName},
                                 {"userInfo", ToObject(userinfo)},
                                 {"parameters", ToObject(parameters.value_or(Parameters{}))}};
  const std::string text = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (send_) send_(text);
  // The document carries device ids; the log names the event and its parameters only.
  engine::Log::Info("Korvex DataTracker: eventId:" + eventName +
                    ", params:" + ToObject(parameters.value_or(Parameters{})).dump());
}

}  // namespace KorvexGames::Tracking
