/*
 * Shows a rewarded video through AdManager or picks the toast for a failed try. The callback
 * travels inside the listener and runs on close; on failure it is dropped, not kept for later.
 */
#include "ads/puzzle_ad_manager.hpp"

#include "ads/ad_manager.hpp"
#include "config/config_manager.hpp"
#include "config/idiom_config.hpp"
#include "engine/platform/platform.hpp"
#include "player/game_needs.hpp"

using KorvexGames::ad::AdManager;
using KorvexGames::ad::AdShowListener;

void PuzzleADManager::ShowRewardVideo(const std::string& position, std::function<void()> callback) {
  AdManager* ads = AdManager::Instance();
  if (ads && ads->canShowRewardAd(true)) {
    // Only a show that goes ahead ends the row of failures.
    failedShowCount = 0;
    auto listener = std::make_shared<AdShowListener>();
    listener->onCloseListener = [callback = std::move(callback)](const std::string&) {
      if (callback) callback();
    };
    ads->ShowRewardBasedVideoWithKey(listener, position);
    return;
  }
  ++failedShowCount;
  const int limit = KorvexGames::Config::ConfigManager<KorvexGames::Config::IdiomConfig>::Instance()
                        .GetConfig()
                        ->rewardADTipsCount;
  // With a limit of 3, failures one and two give the network or not-ready toast, and the third
  // onward the restart toast, even offline.
  if (failedShowCount < limit) {
    const bool online = networkReachable ? networkReachable() : engine::Platform::NetworkReachable();
    GameNeeds::Get().ShowTips(online ? kNotReadyTips : kNoNetworkTips);
  } else {
    GameNeeds::Get().ShowTips(kRestartTips);
  }
}
