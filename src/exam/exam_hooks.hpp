#pragma once
// The calls the exam makes into parts of the game that plug in from elsewhere: opening and closing the
// exam screen (the scene manager) and the rewarded video. Each is a replaceable function; the part that
// serves it assigns its own at start-up:
//
//   ExamHooks::openExamGameScene = [] { ScenesManager::Instance->OpenExamGameScene(); };
//
// Until then (and after Reset) the scene calls log what would have happened, and the rewarded video goes
// to the game's requester, PuzzleADManager::ShowRewardVideo (which shows its own toast and never calls
// back when no video is ready; should there be no requester at all, the toast "视频还没准备好，请稍后再试"
// and nothing is granted). Assigning an empty function is the same as the default. Main thread only.
#include <functional>
#include <string>

struct ExamHooks {
  static constexpr const char* kNoVideoTips = "视频还没准备好，请稍后再试";

  // ScenesManager.OpenExamGameScene(): the exam screen over the main screen.
  static std::function<void()> openExamGameScene;
  // ScenesManager.CloseExamGameScene(): back to the main screen.
  static std::function<void()> closeExamGameScene;
  // The rewarded video under a position key; the callback runs when a shown video is closed.
  static std::function<void(const std::string& key, std::function<void()> callback)> showRewardVideo;

  static void OpenExamGameScene();
  static void CloseExamGameScene();
  static void ShowRewardVideo(const std::string& key, std::function<void()> callback);

  // Every hook back to its default.
  static void Reset();
};
