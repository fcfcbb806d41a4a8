#pragma once
// Keeps the foreground listener of the re-enter splash for the run. On its first frame it survives
// scene changes, makes a listener if InitAd gave it none, and registers it with the platform's
// "cn.korvex.game.android.MyApplication" (setStateListener). On the desktop the window regaining focus
// is the return to the foreground (AndroidBridge::NotifyForeground).
#include <memory>

#include "util/application_state_listener.hpp"
#include "util/games_singleton_component.hpp"

namespace KorvexGames::ad {

class ReenterAd : public Singleton::SingletonComponent<ReenterAd> {
 public:
  ReenterAd() = default;

  void Start() override;

  std::shared_ptr<ApplicationStateListener> stateListener;
};

}  // namespace KorvexGames::ad
