/*
 * Assigns static callbacks through which the configuration and the level counter reach the ads.
 */
#include "ads/ad_hooks.hpp"

#include "ads/ad_manager.hpp"
#include "ads/between_level_ad.hpp"
#include "config/game_config_manager.hpp"
#include "config/gameplay_pacing.hpp"
#include "player/gameplay_constants.hpp"

void InstallAdHooks() {
  InstallConfigHooks();
  // The manager is looked up when the configuration arrives, not here; without an instance the
  // call does nothing.
  GameConfigManager::initAd = [](std::shared_ptr<KorvexGames::Config::IdiomConfig> config) {
    if (auto* ads = KorvexGames::ad::AdManager::Instance()) ads->InitAd(config->adConfigs, config);
  };
  GameplayConstants::cpAdCountHook = &BetweenLevelAd::CPADCount;
}
