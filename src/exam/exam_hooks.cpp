/*
 * Routes the exam's outside calls through three static function slots. A filled slot takes the
 * call; an empty one falls back to a log line, or for the video to PuzzleADManager and then to an
 * error with a toast.
 */
#include "exam/exam_hooks.hpp"

#include <utility>

#include "ads/puzzle_ad_manager.hpp"
#include "engine/core/log.hpp"
#include "player/game_hooks.hpp"

std::function<void()> ExamHooks::openExamGameScene;
std::function<void()> ExamHooks::closeExamGameScene;
std::function<void(const std::string&, std::function<void()>)> ExamHooks::showRewardVideo;

void ExamHooks::OpenExamGameScene() {
  if (openExamGameScene)
    openExamGameScene();
  else
    engine::Log::Info("ExamHooks: no scene manager to open the exam screen");
}

void ExamHooks::CloseExamGameScene() {
  if (closeExamGameScene)
    closeExamGameScene();
  else
    engine::Log::Info("ExamHooks: no scene manager to close the exam screen");
}

// The callback goes to the slot or to the manager, and either branch returns after moving it; with
// neither, it is dropped uncalled.
void ExamHooks::ShowRewardVideo(const std::string& key, std::function<void()> callback) {
  if (showRewardVideo) {
    showRewardVideo(key, std::move(callback));
    return;
  }
  if (PuzzleADManager* ads = PuzzleADManager::Instance()) {
    ads->ShowRewardVideo(key, std::move(callback));
    return;
  }
  engine::Log::Error("ExamHooks: no rewarded-video requester for " + key);
  GameHooks::ShowTips(kNoVideoTips);
}

void ExamHooks::Reset() {
  openExamGameScene = {};
  closeExamGameScene = {};
  showRewardVideo = {};
}
