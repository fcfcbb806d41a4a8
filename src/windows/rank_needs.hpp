#pragma once
// What the promotion window needs from the screens: the claim-promotion button on the main screen
// (MainScene.OpenUpgrade) and leaving the fill-game screen for the main screen. The composition root
// (src/app) provides it for the run; RankNeeds::Get() reaches it. Outside an assembled game Get() answers
// with a provider that logs each call as an error. Main thread only.
class RankNeeds {
 public:
  virtual ~RankNeeds() = default;

  virtual void OpenUpgrade() = 0;
  virtual void CloseFillGameScene() = 0;

  static RankNeeds& Get();
};
