#pragma once
// The game's binding of the configuration: starts the load of IdiomConfig with the address of the app
// configuration's section for the device language, and applies each record:
//   first record   -> the ad manager (initAd), the red-packet integration (initRedPacket), the gameplay
//                     constants (everything but isOpenRedEnvelope)
//   remote record  -> the gameplay constants again, isOpenRedEnvelope included
// The ad manager, the red-packet integration and the data tracking live in other parts: the configuration
// reaches them through its needs (ConfigNeeds), which the composition root provides.
//
//   GameConfigManager::Instance()->Init();   // Main's start-up, after AdManager::PreProcess
#include <functional>
#include <memory>
#include <string>

#include "config/app_config.hpp"
#include "config/idiom_config.hpp"
#include "util/games_singleton_component.hpp"

class GameConfigManager : public KorvexGames::Singleton::SingletonComponent<GameConfigManager> {
 public:
  using Config = KorvexGames::Config::IdiomConfig;

  // An address template that replaces the app configuration's configURL (the game's --server option
  // points it at that server); empty keeps the app configuration's.
  static inline std::string configURLOverride;

  static void ResetOverride() { configURLOverride.clear(); }

  void Init();

  // The listeners (public for the tests that drive them with a record of their own).
  void OnConfigLoaded(std::shared_ptr<Config> config);
  void OnThirdCofigLoad(std::shared_ptr<Config> config);
  void OnConfigLoadedFaild();
};
