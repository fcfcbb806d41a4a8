/*
 * Holds the game's settings as public fields with built-in defaults, on top of the label, weight
 * and preload keys inherited from DefaultGameConfig. JsonFields names the members that take part
 * in JSON conversion, base keys first. GameConfigManager copies some of them into
 * GameplayConstants, and GameplayPacing picks between the two cpThreshold intervals.
 */
#pragma once
// This game's configuration record: the ad sources in priority order, the ad pacing, the feature
// switches, the lives cap and the red-packet settings, one record per user label.
#include <string>
#include <tuple>
#include <vector>

#include "config/ad_config.hpp"
#include "config/default_game_config.hpp"
#include "config/server_group.hpp"

namespace KorvexGames::Config {

class IdiomConfig : public DefaultGameConfig {
 public:
  std::vector<ad::AdConfig> adConfigs;
  bool enableReenterAd = true;
  int32_t everyLevelADLimit = 5;
  bool enableSplash = true;
  std::string splashAdID = "5f3a9c0e7b21d4";
  // GameplayPacing does not read this one: it fills GameplayConstants::cpLevelInterval from the
  // two cpThreshold fields below.
  int32_t cpLevelInterval = 3;
  float thresholdInterval = 98;
  float probabilityInterval = 0.5f;
  int32_t cpLevelAdBubble = 3;
  // With these defaults and 98 as the threshold in GameplayConstants, a balance of 40 gives 3 and
  // a balance of 120 gives 1.
  int32_t cpThresholdLevelIntervalMax = 3;
  int32_t cpThresholdLevelIntervalMin = 1;
  bool isOpenWheel = true;
  bool isOpenOther = false;
  bool isOpenOnline = false;
  bool isOpenRank = false;
  bool isOpenExam = false;
  bool isOpenRedEnvelope = false;
  bool isOpenLog = false;
  int32_t rewardADTipsCount = 5;
  std::vector<ServerGroup> serverURL;
  std::string nativeId = "8c61e2f0a94b37";
  int32_t openCommentPromptPercent = 2;
  int32_t successRedPacketInterval = 50;
  int32_t failedRedPacketInterval = 30;
  int32_t MaxCashLimit = 30;
  int32_t RedTipsInterval = 10;
  int32_t MaxLives = 20;
  int32_t CommentPrompt = 5;

  // Hides the base class's list, so the inherited keys have to be joined in here; a new member
  // left out of the list takes no part in the conversion.
  static auto JsonFields() {
    return std::tuple_cat(
        DefaultGameConfig::JsonFields(),
        std::make_tuple(ENGINE_JSON_FOR_EACH(
            IdiomConfig, adConfigs, enableReenterAd, everyLevelADLimit, enableSplash, splashAdID,
            cpLevelInterval, thresholdInterval, probabilityInterval, cpLevelAdBubble,
            cpThresholdLevelIntervalMax, cpThresholdLevelIntervalMin, isOpenWheel, isOpenOther, isOpenOnline,
            isOpenRank, isOpenExam, isOpenRedEnvelope, isOpenLog, rewardADTipsCount, serverURL, nativeId,
            openCommentPromptPercent, successRedPacketInterval, failedRedPacketInterval, MaxCashLimit,
            RedTipsInterval, MaxLives, CommentPrompt)));
  }
};

}  // namespace KorvexGames::Config
