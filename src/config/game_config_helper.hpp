#pragma once
// Class-wide access to the configuration record once the remote copy is in place: the parts that must
// only act on server-approved settings (analytics, error reports) ask IsRemoteConfigLoaded() first.
#include <memory>

#include "config/i_game_config.hpp"

namespace KorvexGames::Config {

class GameConfigHelper {
 public:
  // ConfigManager<T>::Instance().GetConfig() (defined in config_manager.hpp).
  template <class T>
  static std::shared_ptr<T> GetConfig();
  // The remote record as T; null while there is none (or it is not a T).
  template <class T>
  static std::shared_ptr<T> GetRemoteConfig() {
    return std::dynamic_pointer_cast<T>(remoteConfig_);
  }
  static bool IsRemoteConfigLoaded() { return remoteConfig_ != nullptr; }

  static void SetRemoteConfig(std::shared_ptr<IGameConfig> config) { remoteConfig_ = std::move(config); }
  static void Reset() { remoteConfig_.reset(); }

 private:
  static inline std::shared_ptr<IGameConfig> remoteConfig_;
};

}  // namespace KorvexGames::Config
