#pragma once
// The multi-purpose popup of the exam and the online-reward box: one content panel per TipsType, shown
// by the type of the record it is handed:
//   ExamWin        the reward of a won exam, taken once (CollectBtn) or doubled (DoubleCollectBtn)
//   ExamFail       the idiom that failed with its explanation, and a revive by rewarded video: pressed
//                  within kQuickReviveSeconds of the failure it also gives AddTime seconds
//   ExitExam       leave the exam? (CancelBtn stays, ConfirmBtn leaves the exam screen; the round close
//                  button is hidden meanwhile)
//   OnlineReward   a box of 500 ingots per rewarded video, five a day
//   RewardPreview  what a won exam pays
// Every close path hides the panels; closing a result (CloseBtn on the win or fail panel, or collecting)
// returns the exam screen to its entry state.
//
// Template resources/UI/Windows/TipsWindow.json; references below the window's root:
//   "WindowContent/Contents/<panel name>"   the panels (TipsContents, by their names)
//   "WindowContent/CloseBtn"
//   "…/ExamWin/CollectBtn", "…/ExamWin/DoubleCollectBtn"
//   "…/ExamFail/Revive", "…/ExamFail/Expl", "…/ExamFail/Words/Word1/Text" … "Word4/Text"
//   "…/ExitExam/CancelBtn", "…/ExitExam/ConfirmBtn"
//   "…/OnlineReward/OnlineRewardConfirmBtn", "…/OnlineReward/OnlineRewardCount"
//   "…/RewardPreview/RewardPreviewBtn"
#include <map>
#include <string>
#include <vector>

#include "windows/tips_type.hpp"
#include "windows/tips_window_data.hpp"
#include "windows/window_base.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class TipsWindow : public engine::ComponentT<TipsWindow, WindowBase> {
 public:
  static constexpr const char* kReviveVideoKey = "ExamFail_Revive";
  static constexpr const char* kOnlineVideoKey = "OnlineReward";
  static constexpr const char* kOnlineCountKey = "OnlineReward_Count";
  static constexpr const char* kOnlineFirstTimeKey = "OnlineReward_first_time";
  static constexpr const char* kNoBoxTips = "今日宝箱次数已用尽";
  static constexpr const char* kCollectedTips = "领取成功";
  static constexpr double kQuickReviveSeconds = 5.0;
  static constexpr int kOnlineRewardCoins = 500;
  // One reward of a won exam; the double reward is twice this.
  static constexpr int kRewardLives = 2;
  static constexpr int kRewardCoins = 500;
  static constexpr int kRewardTips = 1;

  TipsWindow() = default;

  using WindowBase::OnShow;
  void Awake() override;
  void OnInit() override;
  void OnShow(const UIEventData& data) override;

  // Leaves a result (back to the exam's entry state) or the exam screen (ExitExam), then closes.
  void WindowClose();
  // Hides the shown panels and the window.
  void WindowCloseBase();

  void ExamReward(int multiple);
  void CollectHandler();
  void DoubleCollectHandler();
  void ReviveHandler();
  void ConfirmHandler();
  void OnlineRewardHandler();
  void RewardPreviewHandler();
  // The panel shown for a type, null for none.
  engine::Node* Panel(TipsType type) const;

  std::vector<engine::Node*> TipsContents;
  std::map<std::string, engine::Node*> TipsDictionary;
  engine::Button* CloseBtn = nullptr;
  engine::Button* CollectBtn = nullptr;
  engine::Button* DoubleCollectBtn = nullptr;
  engine::Button* Revive = nullptr;
  engine::Button* CancelBtn = nullptr;
  engine::Button* ConfirmBtn = nullptr;
  engine::Button* OnlineRewardConfirmBtn = nullptr;
  engine::Button* RewardPreviewBtn = nullptr;
  engine::Text* Expl = nullptr;
  std::vector<engine::Text*> words;
  std::vector<std::string> wordChars;
  engine::Text* OnlineRewardCount = nullptr;
  double openTime = 0;
  double reviveTime = 0;
  const TipsWindowData* tipsWindowData = nullptr;
  TipsType curType = TipsType::ExamWin;

 private:
  void ShowPanel(const std::string& name);
  void RefreshOnlineCount();
  bool bound_ = false;
};
