#pragma once
// The one call behind every rewarded-video button: ShowRewardVideo(position, callback) shows a video
// when one is ready and runs the callback when it closes; otherwise it tells the player why nothing
// happens (the toast): "视频还没准备好，请稍后再试", or "连接失败，请检查您的网络" without a network, and
// from the configuration's rewardADTipsCount-th failure in a row on "视频还没准备好，请尝试重启游戏".
#include <functional>
#include <string>

#include "util/games_singleton_component.hpp"

class PuzzleADManager : public KorvexGames::Singleton::SingletonComponent<PuzzleADManager> {
 public:
  static constexpr const char* kNotReadyTips = "视频还没准备好，请稍后再试";
  static constexpr const char* kNoNetworkTips = "连接失败，请检查您的网络";
  static constexpr const char* kRestartTips = "视频还没准备好，请尝试重启游戏";

  // Whether the device has a network connection; the platform's answer unless a test sets its own.
  std::function<bool()> networkReachable;

  void ShowRewardVideo(const std::string& position, std::function<void()> callback);

  int32_t failedShowCount = 0;
};
