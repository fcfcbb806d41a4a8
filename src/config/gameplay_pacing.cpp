/*
 * Chooses the between-level interval by comparing the red-packet balance from ConfigNeeds with a
 * threshold, and writes it to GameplayConstants.
 */
#include "config/gameplay_pacing.hpp"

#include "config/config_manager.hpp"
#include "config/config_needs.hpp"
#include "config/idiom_config.hpp"
#include "player/gameplay_constants.hpp"

float GameplayPacing::RedPacketBalance() {
  return ConfigNeeds::Get().RedPacketBalance();
}

void GameplayPacing::UpdateCpLevelInterval() {
  auto config = KorvexGames::Config::ConfigManager<KorvexGames::Config::IdiomConfig>::Instance().GetConfig();
  // The comparison is strict: with a threshold of 98, a balance of 97.5 takes the Max interval and
  // exactly 98 the Min.
  GameplayConstants::cpLevelInterval = RedPacketBalance() < GameplayConstants::thresholdInterval
                                           ? config->cpThresholdLevelIntervalMax
                                           : config->cpThresholdLevelIntervalMin;
}
