#pragma once
// The buy-lives window: shows the lives ("3/5"), the time to the next life while they regenerate, and a
// button that refills them after a rewarded video ("BuyLive"). A titled frame (TitledWindow) whose close
// button is CloseBtn. Its nodes, found in Awake below WindowContent/Body:
//   "Lives"            Text    "{lives}/{MaxLives}"
//   "Recoverprogress"  Text    the countdown, or "体力已满"
//   "ADRecover"        Button  the video
// OnInit subscribes the countdown to the player's LivesSystem (Main::instance->livesSystem).
#include <memory>
#include <string>

#include "player/lives_system.hpp"
#include "windows/titled_window.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class BuyLivesWindow : public engine::ComponentT<BuyLivesWindow, TitledWindow> {
 public:
  static constexpr const char* kRewardKey = "BuyLive";
  static constexpr const char* kLivesFullTips = "体力已满";

  BuyLivesWindow() = default;

  void Awake() override;
  void OnInit() override;
  using TitledWindow::OnShow;
  void OnShow() override;
  void OnDestroy() override;

  // The watch-a-video button.
  void ADRecoverHandler();
  void CountdownUpdated(TimeSpan timeLeft, int lives);
  void CountdownFinished(int lives);
  // "还需要<color=#DA2A01>MM分SS</color>秒自动增加一点体力" for the time left.
  static std::string CountdownText(TimeSpan timeLeft);

  engine::Button* CloseBtn = nullptr;
  engine::Button* ADRecover = nullptr;
  engine::Text* Lives = nullptr;
  engine::Text* Recoverprogress = nullptr;

 private:
  void ShowLives();

  // The lives system is the player's, destroyed with its scene: its life token says whether it still is.
  LivesSystem* LiveLivesSystem() const { return livesLife_.expired() ? nullptr : livesSystem_; }

  LivesSystem* livesSystem_ = nullptr;
  std::weak_ptr<void> livesLife_;
  int subscription_ = 0;
};
