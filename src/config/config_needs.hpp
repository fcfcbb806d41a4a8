#pragma once
// What the configuration needs from the parts it configures: the ad manager, the red-packet integration
// and the data tracking are initialised with the first record; the between-level pacing reads the
// player's red-packet balance. The composition root (src/app) provides it for the run;
// ConfigNeeds::Get() reaches it. Outside an assembled game Get() answers with a provider that logs each
// call as an error (the balance reads 0). Main thread only.
#include <memory>

namespace KorvexGames::Config {
class IdiomConfig;
}
namespace KorvexGames::BuildTools::Config {
class AppConfig;
}

class ConfigNeeds {
 public:
  virtual ~ConfigNeeds() = default;

  // AdManager.InitAd(config.adConfigs, config).
  virtual void InitAd(std::shared_ptr<KorvexGames::Config::IdiomConfig> config) = 0;
  // The red-packet integration's Init(config).
  virtual void InitRedPacket(std::shared_ptr<KorvexGames::Config::IdiomConfig> config) = 0;
  // The data tracking's start with the app configuration.
  virtual void InitDataTracking(const KorvexGames::BuildTools::Config::AppConfig& app) = 0;
  // The player's red-packet balance (yuan).
  virtual float RedPacketBalance() = 0;

  static ConfigNeeds& Get();
};
