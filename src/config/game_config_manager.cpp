#include "config/game_config_manager.hpp"

#include "config/config_manager.hpp"
#include "config/gameplay_pacing.hpp"
#include "engine/core/log.hpp"
#include "player/gameplay_constants.hpp"

using KorvexGames::BuildTools::Config::AppConfig;
using KorvexGames::Config::ConfigManager;
using KorvexGames::Config::IdiomConfig;

void GameConfigManager::Init() {
  const AppConfig& app = AppConfig::Instance();
  const auto* section = app.GetLocalizedConfig();
  std::string url = !configURLOverride.empty() ? configURLOverride
                    : section                  ? section->configURL
                                               : std::string();
  if (initDataTracking)
    initDataTracking(app);
  else
    engine::Log::Info("GameConfigManager: no data tracking to start");
  ConfigManager<IdiomConfig>::Instance().Init(
      this, url, [this](std::shared_ptr<IdiomConfig> c) { OnConfigLoaded(std::move(c)); },
      [this] { OnConfigLoadedFaild(); }, nullptr,
      [this](std::shared_ptr<IdiomConfig> c) { OnThirdCofigLoad(std::move(c)); });
}

void GameConfigManager::OnConfigLoaded(std::shared_ptr<IdiomConfig> config) {
  if (initAd)
    initAd(config);
  else
    engine::Log::Info("GameConfigManager: no ad manager to initialise");
  if (initRedPacket)
    initRedPacket(config);
  else
    engine::Log::Info("GameConfigManager: no red-packet integration to initialise");
  GameplayConstants::CommentPrompt = config->CommentPrompt;
  GameplayConstants::MaxLives = config->MaxLives;
  GameplayConstants::UpdateCpLevelInterval();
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
  GameplayConstants::UpdateCpLevelInterval();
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

void GameConfigManager::OnConfigLoadedFaild() {}
