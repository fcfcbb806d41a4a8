/*
 * Start keeps a listener set beforehand and otherwise makes a splash one, then hands it to the
 * platform class; if that class is not found, the listener stays here unregistered.
 */
#include "ads/reenter_ad.hpp"

#include "ads/splash_application_state_listener.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "util/android_bridge.hpp"
#include "util/my_application.hpp"

namespace KorvexGames::ad {

void ReenterAd::Start() {
  node()->DontDestroyOnLoad();
  if (!stateListener) stateListener = std::make_shared<SplashApplicationStateListener>();
  auto app = AndroidBridge::Get().FindClass(MyApplication::kJavaName);
  if (!app) return;
  app->CallStatic("setStateListener", {std::shared_ptr<AndroidJavaProxy>(stateListener)});
}

}  // namespace KorvexGames::ad
