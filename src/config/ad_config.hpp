#pragma once
// One ad source of the game configuration (an ad network account), handed whole to that source's
// adapter: the adapter class is named after adID ("local" -> "LocalAdAdapter").
#include <string>
#include <vector>

#include "engine/resources/json_record.hpp"

namespace KorvexGames::ad {

struct AdConfig {
  std::string adID;
  bool enableInterstitial = false;
  bool enableReward = false;
  bool enableBanner = false;
  bool enableNative = false;
  bool enableSplash = false;
  bool enableReenterAd = true;
  std::string appID;
  std::string rewardID;        // placement ids separated by ","
  std::string interstitialID;  // placement ids separated by ","
  std::string bannerID;
  std::string nativeID;
  std::string splashID;
  std::string appKey;
  std::string testDevices;
  std::string extraInfo;
  bool debug = false;
  int32_t loadTimeout = 0;
  bool enableErrorReport = false;
  int32_t reportInterval = 60;

  JSON_FIELDS(AdConfig, adID, enableInterstitial, enableReward, enableBanner, enableNative, enableSplash,
              enableReenterAd, appID, rewardID, interstitialID, bannerID, nativeID, splashID, appKey,
              testDevices, extraInfo, debug, loadTimeout, enableErrorReport, reportInterval)

  // The placement ids split at every "," (empty parts stay).
  std::vector<std::string> getInterstitialIDs() const { return Split(interstitialID); }
  std::vector<std::string> getRewardIDs() const { return Split(rewardID); }
  bool checkLoadTimeout() const { return loadTimeout > 0; }

  static std::vector<std::string> Split(const std::string& ids) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
      size_t comma = ids.find(',', start);
      parts.push_back(ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return parts;
  }
};

}  // namespace KorvexGames::ad
