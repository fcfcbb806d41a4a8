#pragma once
// The lives widget of the top bar: the lives count, the time to the next life and the life icon that
// flies to a button when a level is paid. Its nodes, found by name below the bar's node in Awake:
//   "numLivesText"        Text  the lives count, a plain integer
//   "timeToNextLifeText"  Text  "MM:SS" of the countdown (minutes and seconds components: the hours of a
//                               longer span are not shown), or "<size=70>已满</size>" when full
//   "live"                node  the life icon (an Image), hidden while idle
// The bar follows Main::instance->livesSystem from its Start to its destruction. Its buy button calls
// OnBuyClick.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/tween_handle.hpp"
#include "player/lives_system.hpp"

namespace engine {
class Text;
}

class BuyLivesBar : public engine::ComponentT<BuyLivesBar> {
 public:
  static constexpr const char* kFullText = "<size=70>已满</size>";

  BuyLivesBar() = default;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // "{0:D2}:{1:D2}" of the span's minutes and seconds components.
  static std::string CountdownText(TimeSpan timeLeft);

  void OnCountdownUpdated(TimeSpan timeLeft, int lives);
  void OnCountdownFinished(int lives);
  // Full: the toast "体力已满"; otherwise the lives shop (BuyLivesWindow).
  void OnBuyClick();
  // Puts the life icon on the bar, shows it, moves it to `position` (world space) in 1 s, then hides it
  // and runs `action`. Without an icon the action runs at once.
  engine::TweenHandle MoveLive(engine::Vec3 position, std::function<void()> action);

  engine::Text* numLivesText = nullptr;
  engine::Text* timeToNextLifeText = nullptr;
  engine::Node* live = nullptr;

 private:
  void ShowLives(int lives);
  LivesSystem* lives_ = nullptr;
  std::weak_ptr<void> livesToken_;
  int subscription_ = 0;
};
