#pragma once
// What the exam needs from the rest of the game: opening and closing the exam screen (the scene manager)
// and the rewarded video. The composition root (src/app) provides it for the run; ExamNeeds::Get()
// reaches it. Outside an assembled game Get() answers with a provider that logs each call as an error and
// grants nothing. Main thread only.
#include <functional>
#include <string>

class ExamNeeds {
 public:
  virtual ~ExamNeeds() = default;

  // ScenesManager.OpenExamGameScene(): the exam screen over the main screen.
  virtual void OpenExamGameScene() = 0;
  // ScenesManager.CloseExamGameScene(): back to the main screen.
  virtual void CloseExamGameScene() = 0;
  // The rewarded video under a position key; the callback runs when a shown video is closed.
  virtual void ShowRewardVideo(const std::string& key, std::function<void()> callback) = 0;

  static ExamNeeds& Get();
};
