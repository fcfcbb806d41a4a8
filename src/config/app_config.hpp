#pragma once
// The app configuration, the shipped text resource "Configs/AppConfig": the app's ids, the service keys
// and, per language, the address of the remote game configuration. Read once on first use and kept for
// the run. Most keys are build settings; the game reads configURL, talkingDataKey, channelID,
// appFlyersKey, applicationID, trackingIOKey, RangersAppLogId and fakeApplicationID.
//
// A missing or unreadable document is not something the game can play without: CheckStartup() says so
// in one message naming the file (the program prints it and stops). Instance() itself never fails; it
// then logs the same message once and serves the defaults.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/key_value_pair.hpp"
#include "config/localized_config.hpp"
#include "engine/resources/json_record.hpp"

namespace KorvexGames::BuildTools::Config {

class AppConfig {
 public:
  static constexpr std::string_view kResourcePath = "Configs/AppConfig";

  std::string applicationID;
  std::string fakeApplicationID;
  std::string applicationName;
  std::string version;
  std::string buildNumber;
  std::vector<std::string> ads;
  std::vector<std::string> subAds;
  std::vector<std::string> libs;
  std::string target;
  bool showAdWhenAvailable = false;
  std::string adjustKey;
  std::string channelID = "default";
  std::vector<LocalizedConfig> localizedConfigs;
  std::string admobAppID;
  std::string facebookID;
  std::string appFlyersKey;
  std::string trackingIOKey;
  std::string appleAppID;
  std::string RangersAppLogId;
  std::string logo;
  std::string umengKey;
  std::vector<std::string> libraries;
  std::vector<std::string> needRemoveLib;
  std::string predefinedSymbols;
  std::string iosFrameworks;
  std::vector<KeyValuePair> iosInfoPlist;
  bool isRequestPermission = true;

  JSON_FIELDS(AppConfig, applicationID, fakeApplicationID, applicationName, version, buildNumber, ads, subAds,
              libs, target, showAdWhenAvailable, adjustKey, channelID, localizedConfigs, admobAppID,
              facebookID, appFlyersKey, trackingIOKey, appleAppID, RangersAppLogId, logo, umengKey, libraries,
              needRemoveLib, predefinedSymbols, iosFrameworks, iosInfoPlist, isRequestPermission)

  // The document, read on the first call.
  static const AppConfig& Instance();
  // Forgets the document (tests); the next Instance() reads it again.
  static void ResetInstance();
  // Reads the shipped document now; the message naming the file when it is missing or unreadable.
  static std::optional<std::string> CheckStartup();
  // Reads a document from text; nothing (logged with `source`) when it is not an app configuration.
  static std::optional<AppConfig> Parse(std::string_view text, std::string_view source, std::string* error);

  // "cn" for every Chinese variant of the system language, otherwise "en".
  std::string lang() const;
  static std::string LangFor(std::string_view systemLanguage);

  // The first section for the language, else the first section; null when there is none.
  const LocalizedConfig* GetLocalizedConfig(std::string_view langName) const;
  const LocalizedConfig* GetLocalizedConfig() const { return GetLocalizedConfig(lang()); }

  // fakeApplicationID when set, otherwise the app's real package id.
  std::string GetFakeOrRealApplicationID() const;
};

}  // namespace KorvexGames::BuildTools::Config
