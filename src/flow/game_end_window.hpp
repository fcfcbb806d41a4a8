#pragma once
// The level-complete window (WindowType::GameEndWindow, record GameEndWindowData from the fill
// controller). Opening it pays 4 ingots per idiom, advances the player's level (Main::NextLevel) and runs
// its own entrance: the panel drops in from 1500 units above after 0.1 s in 0.8 s along the curve, then
// the fan behind the reward sweeps open in 0.25 s and the finishing decoration appears. Next pays the
// next level's entry life (or opens the lives shop when there is none), flies a life to the button and
// starts the next level on the fill-game screen; Return goes back to the main screen.
//
// Its nodes, below the window's root (WindowBase finds the canvas group and "WindowContent"):
//   "WindowContent"                 the moving panel (Content)
//   "WindowContent/Title/Level"     Text    "第{0}关" of the level just completed
//   "WindowContent/Reward/Fan"      Image   the rays, Filled, swept from 0 to 1
//   "WindowContent/Reward/GoldRewardText"  Text  the ingots paid
//   "WindowContent/Explains"        the row of ExplainItem children, in order
//   "WindowContent/Next", "WindowContent/Return"   Buttons
//   "WindowContent/OverEffect"      shown at the end of the entrance
//   "WindowContent/LivesBar"        BuyLivesBar: the life that flies to Next
//   "WindowContent/Native"          the native ad's area
// Template key: "curve", the name of the entrance's ease (default "OutCubic").
#include <vector>

#include "engine/core/component.hpp"
#include "engine/tween/ease.hpp"
#include "puzzle/game_end_window_data.hpp"
#include "windows/window_base.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class BuyLivesBar;
class ExplainItem;

class GameEndWindow : public engine::ComponentT<GameEndWindow, WindowBase> {
 public:
  static constexpr int kIngotsPerIdiom = 4;
  static constexpr float kDrop = 1500.f;
  static constexpr float kDropDuration = 0.8f;
  static constexpr float kFanDuration = 0.25f;
  static constexpr const char* kNativePlacement = "Native_GameEnd";

  GameEndWindow() = default;

  static constexpr auto Properties() { return std::tuple{engine::Property("curve", &GameEndWindow::curve)}; }
  void Awake() override;

  using WindowBase::OnShow;
  void OnInit() override;
  void OnShow(const UIEventData& data) override;
  void OnHide() override;

  void NextHandler();
  void ReturnHandler();

  engine::Button* Next = nullptr;
  engine::Button* Return = nullptr;
  engine::Text* GoldRewardText = nullptr;
  engine::Text* Level = nullptr;
  std::vector<ExplainItem*> explainItems;
  engine::Node* Content = nullptr;
  engine::Ease curve = engine::Ease::OutCubic;
  engine::Image* fan = nullptr;
  engine::Node* overEffect = nullptr;
  BuyLivesBar* buyLivesBar = nullptr;
  engine::Node* native = nullptr;
  int goldReward = 0;
  const GameEndWindowData* gameEndWindowData = nullptr;
  float wait = 0.1f;

 private:
  void Close();
  engine::Vec3 contentHome_;
  bool homeKnown_ = false;
};
