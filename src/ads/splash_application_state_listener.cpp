/*
 * Turns a return to the foreground into a splash request posted to the engine. AdManager is looked
 * up inside the posted task, so the request lapses if no manager exists by then.
 */
#include "ads/splash_application_state_listener.hpp"

#include "ads/ad_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace KorvexGames::ad {

SplashApplicationStateListener::SplashApplicationStateListener() : world_(engine::Engine::Current()) {}

void SplashApplicationStateListener::onForeground() {
  engine::Log::Info("SplashApplicationStateListener onForeground");
  engine::Engine* world = world_ ? world_ : engine::Engine::Current();
  if (!world) return;
  world->Post([] {
    if (AdManager* manager = AdManager::Instance()) manager->showSplash();
  });
}

}  // namespace KorvexGames::ad
