#pragma once
// What the shop windows need from the rest of the game: the rewarded video (the ads) and the fill game's
// hint button (the play screen). The composition root (src/app) provides it for the run; ShopNeeds::Get()
// reaches it. Outside an assembled game Get() answers with a provider that logs each call as an error and
// grants nothing. Main thread only.
#include <functional>
#include <string>

class ShopNeeds {
 public:
  virtual ~ShopNeeds() = default;

  // PuzzleADManager.ShowRewardVideo(key, callback): the callback runs when a shown video is closed; when
  // none is ready the player is told why and the callback never runs.
  virtual void ShowRewardVideo(const std::string& key, std::function<void()> callback) = 0;
  // BuyBoosterButton.UpdateAmount(amount): the hint button of the fill game shows a new count.
  virtual void UpdateBoosterAmount(int amount) = 0;

  static ShopNeeds& Get();
};
