#pragma once
// The calls the exam makes into parts of the game that plug in from elsewhere: opening and closing the
// exam screen (the scene manager) and the rewarded video (the ad part). Each is a replaceable function;
// the part that serves it assigns its own at start-up:
//
//   ExamHooks::showRewardVideo = [](const std::string& key, std::function<void()> done) {
//     PuzzleADManager::Instance->ShowRewardVideo(key, std::move(done));
//   };
//
// Until then (and after Reset) the scene calls log what would have happened, and the rewarded video
// behaves as when no video is ready: the toast "视频还没准备好，请稍后再试" and no callback, so nothing
// is granted. Assigning an empty function is the same as the default. Main thread only.
#include <functional>
#include <string>

struct ExamHooks {
  static constexpr const char* kNoVideoTips = "视频还没准备好，请稍后再试";

  // ScenesManager.OpenExamGameScene(): the exam screen over the main screen.
  static std::function<void()> openExamGameScene;
  // ScenesManager.CloseExamGameScene(): back to the main screen.
  static std::function<void()> closeExamGameScene;
  // PuzzleADManager.ShowRewardVideo(key, callback): the callback runs when a shown video is closed.
  static std::function<void(const std::string& key, std::function<void()> callback)> showRewardVideo;

  static void OpenExamGameScene();
  static void CloseExamGameScene();
  static void ShowRewardVideo(const std::string& key, std::function<void()> callback);

  // Every hook back to its default.
  static void Reset();
};
