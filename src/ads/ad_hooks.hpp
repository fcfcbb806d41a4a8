#pragma once
// Plugs the ads into the rest of the game; call once at start-up, before GameConfigManager::Init:
//   GameConfigManager::initAd                       -> AdManager::InitAd(config->adConfigs, config)
//   GameplayConstants::CPADCount()                  -> BetweenLevelAd::CPADCount()
//   GameplayConstants::UpdateCpLevelInterval()      -> GameplayPacing::UpdateCpLevelInterval()
void InstallAdHooks();
