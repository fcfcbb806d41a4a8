#pragma once
// The foreground listener of the re-enter splash: the platform calls onForeground on its own thread;
// it only hands the splash to the main thread (Engine::Post), which asks AdManager::showSplash().
#include "util/application_state_listener.hpp"

namespace engine {
class Engine;
}

namespace KorvexGames::ad {

class SplashApplicationStateListener : public ApplicationStateListener {
 public:
  // The world to hand the splash to: the current engine when the listener is made.
  SplashApplicationStateListener();
  void onForeground() override;

 private:
  engine::Engine* world_;
};

}  // namespace KorvexGames::ad
