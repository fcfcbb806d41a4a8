#pragma once
// What the daily rewards need from the rest of the game: the rewarded video (the ads), the toast and the
// red-packet balance (the red-packet manager's SetPlayerMoney). The composition root (src/app) provides it
// for the run; RewardNeeds::Get() reaches it. Outside an assembled game Get() answers with a provider that
// logs each call as an error and grants nothing. Main thread only.
#include <functional>
#include <string>

class RewardNeeds {
 public:
  virtual ~RewardNeeds() = default;

  // PuzzleADManager.ShowRewardVideo(key, callback): the callback runs when a shown video is closed; when
  // none is ready the player is told why and the callback never runs.
  virtual void ShowRewardVideo(const std::string& key, std::function<void()> callback) = 0;
  // BubbleManager.ShowTips(text): the toast.
  virtual void ShowTips(const std::string& text) = 0;
  // RedPacketManager.SetPlayerMoney(yuan): shows and stores the cash balance the server reports.
  virtual void SetPlayerMoney(double yuan) = 0;

  static RewardNeeds& Get();
};
