#pragma once
// The calls the shop, the settings and the effect services make into parts of the game that plug in
// from elsewhere: the rewarded video (the ad part) and the fill game's hint button (the play screen).
// Each is a replaceable function; the part that serves it assigns its own at start-up:
//
//   ShopHooks::showRewardVideo = [](const std::string& key, std::function<void()> done) {
//     PuzzleADManager::Instance->ShowRewardVideo(key, std::move(done));
//   };
//   ShopHooks::updateBoosterAmount = [](int amount) { hintButton->UpdateAmount(amount); };
//
// Until then (and after Reset) the rewarded video behaves as when no video is ready: the toast
// "视频还没准备好，请稍后再试" and no callback, so nothing is granted; the hint-button refresh logs.
// Assigning an empty function is the same as the default. Main thread only.
#include <functional>
#include <string>

struct ShopHooks {
  static constexpr const char* kNoVideoTips = "视频还没准备好，请稍后再试";

  // PuzzleADManager.ShowRewardVideo(key, callback): the callback runs when a shown video is closed.
  static std::function<void(const std::string& key, std::function<void()> callback)> showRewardVideo;
  // BuyBoosterButton.UpdateAmount(amount): the hint button of the fill game shows a new count.
  static std::function<void(int amount)> updateBoosterAmount;

  static void ShowRewardVideo(const std::string& key, std::function<void()> callback);
  static void UpdateBoosterAmount(int amount);

  // Every hook back to its default.
  static void Reset();
};
