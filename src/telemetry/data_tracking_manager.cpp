/*
 * Sends each game event to the registered trackers first and then to whichever analytics sinks
 * exist. Init creates a sink only where its key is non-empty, so before Init an event reaches the
 * trackers alone. Trackers have to be registered before Init if they are to receive the EnterGame
 * event it sends. Trackers and the installed manager are held as raw pointers, so their owners
 * must keep them alive while they are in use here.
 */
#include "telemetry/data_tracking_manager.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "util/game_utils.hpp"
#include "util/singleton_support.hpp"

namespace KorvexGames::Tracking {

namespace {

DataTrackingManager* gInstance = nullptr;

// A key given twice ends up with its last value.
nlohmann::json ToObject(const Parameters& parameters) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : parameters) object[key] = value;
  return object;
}

}  // namespace

DataTrackingManager::DataTrackingManager(std::filesystem::path sinkFolder,
                                         std::function<std::string()> userLabel,
                                         std::function<void(const std::string&)> trackBase)
    : sinkFolder_(std::move(sinkFolder)),
      userLabel_(std::move(userLabel)),
      trackBase_(std::move(trackBase)) {}

DataTrackingManager::~DataTrackingManager() {
  if (usage_) usage_->Record("onKillProcess");
  engine::Log::Info("onDestroy");
  // Cleared only when it still points here, so destroying an old manager leaves a newer installed
  // one in place.
  if (gInstance == this) gInstance = nullptr;
}

DataTrackingManager* DataTrackingManager::Instance() {
  return gInstance;
}

void DataTrackingManager::Install(DataTrackingManager* manager) {
  gInstance = manager;
}

void DataTrackingManager::Init(const TrackingKeys& appConfig) {
  auto sink = [this](const char* name) {
    return std::make_unique<AnalyticsSink>(sinkFolder_ / (std::string(name) + ".jsonl"), name);
  };
  if (!appConfig.talkingDataKey.empty()) {
    usage_ = sink("usage");
    usage_->Record("setLogEnabled", {{"enabled", true}});
    usage_->Record("onStart", {{"appKey", appConfig.talkingDataKey}, {"channelId", appConfig.channelID}});
    usage_->Record("setExceptionReportEnabled", {{"enabled", true}});
  }
  // A key kept from an earlier Init wins over the one in the configuration.
  if (attributionKey_.empty()) attributionKey_ = appConfig.trackingIOKey;
  if (!attributionKey_.empty()) {
    attribution_ = sink("attribution");
    attribution_->Record("init", {{"appKey", attributionKey_}, {"channelId", appConfig.channelID}});
  }
  // Sent between the sink setups: usage and attribution, when configured, already exist and record
  // EnterGame, while on a first Init marketing is created afterwards and gets no such line.
  trackEvent("EnterGame");
  if (trackBase_) trackBase_("Base_StartGame");
  if (!appConfig.appFlyersKey.empty()) {
    marketingKey_ = appConfig.appFlyersKey;
    marketing_ = sink("marketing");
    marketing_->Record("setDevKey", {{"devKey", marketingKey_}});
    marketing_->Record("setAppID", {{"appId", appConfig.applicationID}});
    marketing_->Record("init", {{"devKey", marketingKey_}, {"callbackObject", "DataTrackingManager"}});
  }
  if (!appConfig.RangersAppLogId.empty()) {
    behaviour_ = sink("behaviour");
    behaviour_->Record("init", {{"appId", appConfig.RangersAppLogId}, {"channel", "default"}});
    behaviour_->Record("setEnableLog", {{"enabled", true}});
    behaviour_->Record("setEnablePlay", {{"enabled", true}});
  }
}

void DataTrackingManager::RegisterTracker(DataTracker* tracker) {
  if (!tracker) return;
  // typeid of the dereferenced pointer gives the object's actual class, so two different tracker
  // classes can both register although they share the DataTracker base.
  std::type_index type(typeid(*tracker));
  for (const auto& [registered, _] : trackers_) {
    if (registered == type) {
      engine::Log::Error("Tracker [" + korvex::detail::FullClassName(typeid(*tracker)) +
                         "] has been registered!");
      return;
    }
  }
  trackers_.emplace_back(type, tracker);
}

void DataTrackingManager::trackEvent(const std::string& eventName,
                                     const std::optional<Parameters>& parameters) {
  std::string json = parameters ? Utils::GameUtils::DictionaryToJson(*parameters) : std::string();
  engine::Log::Info("+++++++++++++++++++++trackEvent:" + eventName + ", jsonParams:" + json);
  // Read once per event, so every tracker gets the same label.
  const std::string label = userLabel_ ? userLabel_() : std::string();
  for (const auto& [_, tracker] : trackers_) {
    try {
      tracker->trackEvent(eventName, label, parameters);
    } catch (const std::exception& e) {
      engine::Log::Error("[Tracking] a tracker failed on " + eventName + ": " + e.what());
    }
  }
  if (usage_) {
    if (parameters)
      usage_->Record("onEvent",
                     {{"name", eventName}, {"label", label}, {"parameters", ToObject(*parameters)}});
    else
      usage_->Record("onEvent", {{"name", eventName}});
  }
  if (attribution_ && !attributionKey_.empty()) attribution_->Record("setEvent", {{"name", eventName}});
  // Absent parameters are written as a JSON null, whereas an empty list gives an empty object.
  if (marketing_ && !marketingKey_.empty())
    marketing_->Record("trackEvent", {{"name", eventName},
                                      {"parameters", parameters ? ToObject(*parameters) : nlohmann::json()}});
}

void DataTrackingManager::trackLevel(const std::string& type, const std::string& level) {
  // Levels go to the trackers only; no sink records them.
  for (const auto& [_, tracker] : trackers_) tracker->trackLevel(type, level);
}

void DataTrackingManager::OnApplicationFocus(bool focused) {
  if (trackBase_) trackBase_(focused ? "Base_Reception" : "Base_Backstage");
}

}  // namespace KorvexGames::Tracking
