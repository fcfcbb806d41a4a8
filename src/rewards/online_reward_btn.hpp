#pragma once
// The online-reward entry on the main screen: its button opens the online-reward box (the tips window's
// OnlineReward panel). At the start it sets the boxes left today: the stored count while no new day has
// begun since the first box of the allotment was taken, else the full allotment
// (GameplayConstants::OnlineRewardCount); its red dot (the child "RedTips") shows when boxes are left.
#include "engine/core/component.hpp"
#include "windows/tips_window_data.hpp"

namespace engine {
class Button;
}

class OnlineRewardBtn : public engine::ComponentT<OnlineRewardBtn> {
 public:
  void Awake() override;
  void Start() override;

  void OpenOnlineRewardWindow();

  engine::Node* redTips = nullptr;
  engine::Button* btn = nullptr;
  TipsWindowData tipsWindowData;
};
