/*
 * Sends each call to its assigned function, or to a fallback that logs when none is set. The
 * fallback of ShowRewardVideo also shows a toast and drops the callback, so a caller must not
 * count on it running.
 */
#include "windows/shop_hooks.hpp"

#include "engine/core/log.hpp"
#include "player/game_hooks.hpp"

std::function<void(const std::string&, std::function<void()>)> ShopHooks::showRewardVideo;
std::function<void(int)> ShopHooks::updateBoosterAmount;

void ShopHooks::ShowRewardVideo(const std::string& key, std::function<void()> callback) {
  if (showRewardVideo) {
    showRewardVideo(key, std::move(callback));
    return;
  }
  engine::Log::Info("ShopHooks: no rewarded video for " + key);
  GameHooks::ShowTips(kNoVideoTips);
}

void ShopHooks::UpdateBoosterAmount(int amount) {
  if (updateBoosterAmount) {
    updateBoosterAmount(amount);
    return;
  }
  engine::Log::Info("ShopHooks: no hint button to show " + std::to_string(amount));
}

void ShopHooks::Reset() {
  showRewardVideo = {};
  updateBoosterAmount = {};
}
