#include "config/gameplay_pacing.hpp"

#include "config/config_manager.hpp"
#include "config/idiom_config.hpp"
#include "player/gameplay_constants.hpp"

void GameplayPacing::UpdateCpLevelInterval() {
  auto config = KorvexGames::Config::ConfigManager<KorvexGames::Config::IdiomConfig>::Instance().GetConfig();
  GameplayConstants::cpLevelInterval = RedPacketBalance() < GameplayConstants::thresholdInterval
                                           ? config->cpThresholdLevelIntervalMax
                                           : config->cpThresholdLevelIntervalMin;
}

void InstallConfigHooks() {
  GameplayConstants::updateCpLevelIntervalHook = &GameplayPacing::UpdateCpLevelInterval;
}
