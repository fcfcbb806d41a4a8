/*
 * Starts the configuration load and copies the settings of a delivered record into the static
 * GameplayConstants. Init hands ConfigManager an address and a set of callbacks; records then
 * arrive through OnConfigLoaded and OnThirdCofigLoad. The first also passes the record to the ad
 * and red-packet integrations through ConfigNeeds, the second touches gameplay settings only.
 */
#include "config/game_config_manager.hpp"

#include "config/config_manager.hpp"
#include "config/config_needs.hpp"
#include "config/gameplay_pacing.hpp"
#include "engine/core/log.hpp"
#include "player/gameplay_constants.hpp"

using KorvexGames::BuildTools::Config::AppConfig;
using KorvexGames::Config::ConfigManager;
using KorvexGames::Config::IdiomConfig;

void GameConfigManager::Init() {
  const AppConfig& app = AppConfig::Instance();
  const auto* section = app.GetLocalizedConfig();
  // The override wins, then the language section's configURL; with neither, the load is started
  // with an empty address.
  std::string url = !configURLOverride.empty() ? configURLOverride
                    : section                  ? section->configURL
                                               : std::string();
  ConfigNeeds::Get().InitDataTracking(app);
  // The callbacks capture a raw this, so the manager has to outlive the load.
  ConfigManager<IdiomConfig>::Instance().Init(
      this, url, [this](std::shared_ptr<IdiomConfig> c) { OnConfigLoaded(std::move(c)); },
      [this] { OnConfigLoadedFaild(); }, nullptr,
      [this](std::shared_ptr<IdiomConfig> c) { OnThirdCofigLoad(std::move(c)); });
}

void GameConfigManager::OnConfigLoaded(std::shared_ptr<IdiomConfig> config) {
  // Both integrations share this one record, not a copy of it. It must not be null, since its
  // fields are read directly below.
  ConfigNeeds::Get().InitAd(config);
  ConfigNeeds::Get().InitRedPacket(config);
  GameplayConstants::CommentPrompt = config->CommentPrompt;
  GameplayConstants::MaxLives = config->MaxLives;
  GameplayPacing::UpdateCpLevelInterval();
  GameplayConstants::MaxLives = config->MaxLives;
  GameplayConstants::isOpenWheel = config->isOpenWheel;
  GameplayConstants::isOpenOther = config->isOpenOther;
  GameplayConstants::isOpenExam = config->isOpenExam;
  GameplayConstants::isOpenOnline = config->isOpenOnline;
  GameplayConstants::isOpenRank = config->isOpenRank;
  GameplayConstants::thresholdInterval = config->thresholdInterval;
  GameplayConstants::probabilityInterval = config->probabilityInterval;
}

void GameConfigManager::OnThirdCofigLoad(std::shared_ptr<IdiomConfig> config) {
  GameplayConstants::MaxLives = config->MaxLives;
  GameplayPacing::UpdateCpLevelInterval();
  GameplayConstants::CommentPrompt = config->CommentPrompt;
  GameplayConstants::MaxLives = config->MaxLives;
  GameplayConstants::isOpenWheel = config->isOpenWheel;
  GameplayConstants::isOpenOther = config->isOpenOther;
  GameplayConstants::isOpenExam = config->isOpenExam;
  GameplayConstants::isOpenOnline = config->isOpenOnline;
  GameplayConstants::isOpenRank = config->isOpenRank;
  GameplayConstants::isOpenRedEnvelope = config->isOpenRedEnvelope;
  GameplayConstants::thresholdInterval = config->thresholdInterval;
  GameplayConstants::probabilityInterval = config->probabilityInterval;
}

// A failed load changes nothing here: the gameplay constants keep the values they already hold.
void GameConfigManager::OnConfigLoadedFaild() {}
