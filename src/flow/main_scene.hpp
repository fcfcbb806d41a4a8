#pragma once
// The main screen: the level number, the levels still to pass before the next promotion, the start
// button and the entry buttons (settings, promotion, rank ladder, rank list, exam, lucky wheel, online
// reward and the other button, which goes back to the start screen). Five entry buttons follow their
// feature switches in GameplayConstants every frame.
//
// Its nodes, found below this component's node in Awake:
//   "SettingPopup"  the settings panel, toggled by "SettingBtn" (and by its own "CloseButton")
//   "startFillGame", "Upgrade", "SettingBtn", "FameBtn", "RankBtn", "ExamBtn", "OtherButton"   Buttons
//   "WheelButton", "OnlineRewardBtn"   the daily-reward entries
//   "Level"            Text  "第{0}关"
//   "UpgradeProgress"  Text  "还差<color=#9CFF27>{0}</color>关可以升官加爵"
//   "TopBar/LivesBar"  BuyLivesBar: the life that flies to the start button (its "Add" button opens the
//                      lives shop)
#include "engine/core/component.hpp"
#include "windows/congratulations_window_data.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine
class BuyLivesBar;

class MainScene : public engine::ComponentT<MainScene> {
 public:
  static constexpr const char* kNoLivesText = "体力不足";
  static constexpr const char* kNetworkText = "网络异常请稍后重试";
  static constexpr const char* kNoDictionaryText = "成语词典缺失，无法开始闯关";

  // The MainScene of the running scene; null before its Awake and after its destruction.
  static MainScene* Instance;

  MainScene() = default;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The level and promotion texts (after every level advance).
  void UpdateShow();
  // The start button works again (a play panel has closed).
  void Show();
  // Shows the claim-promotion button (the promotion window has closed).
  void OpenUpgrade();
  // true: the promotion button instead of the progress text; false: the reverse.
  void UpgradeState(bool state);

  void StartFillGameHandler();
  void OpenCongratulationsWindow();
  void SettingPopupSwitch();
  void FameBtnHandler();
  void RankBtnHandler();
  void OtherButtonHandler();
  void OpenUpgradeHandler();

  engine::Node* SettingPopup = nullptr;
  engine::Button* SettingBtn = nullptr;
  engine::Button* startFillGame = nullptr;
  engine::Button* Upgrade = nullptr;
  engine::Button* FameBtn = nullptr;
  engine::Button* RankBtn = nullptr;
  engine::Button* ExamBtn = nullptr;
  engine::Button* OtherButton = nullptr;
  engine::Text* Level = nullptr;
  engine::Text* UpgradeProgress = nullptr;
  engine::Node* WheelButton = nullptr;
  engine::Node* OnlineRewardBtn = nullptr;
  BuyLivesBar* livesBar = nullptr;
  CongratulationsWindowData congratulationsWindowData;

 private:
  int subscription_ = 0;
  bool noDictionaryLogged_ = false;
  std::weak_ptr<void> mainToken_;
};
