#pragma once
// The toast: a short message on a dark pill that rises over the screen and vanishes, the one way a
// refused action is reported to the player ("体力不足"). A component on the root of the toast template
// (UI/Toast), placed over the window layer; its nodes, found in Awake:
//   "tipsBG"           Image  the pill; sized to 80 % of the screen width and 5 % of its height
//   "tipsBG/tipsText"  Text   the message
// ShowTips places the pill at local height -(screen height / 5), shows it with the text and moves it up
// to screen height / 4 (integer divisions) in 2 s, then hides both. A new toast replaces the one on
// screen at once; there is no queue. Screen sizes are the platform's (engine::Platform::ScreenSize).
#include <string>

#include "engine/core/component.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

class BubbleManager : public engine::ComponentT<BubbleManager> {
 public:
  static constexpr float kRiseDuration = 2.f;
  static constexpr const char* kNoEnoughMoneyText = "元宝不足";

  // The toast on screen: a newer toast component replaces an older one (whose node it destroys).
  static BubbleManager* Instance;

  BubbleManager() = default;

  void Awake() override;
  void OnDestroy() override;

  void ShowTips(const std::string& tips);
  // The toast "元宝不足".
  void ShowNoEnoughMoney();

  engine::Text* tipsText = nullptr;
  engine::Image* tipsBG = nullptr;
  engine::TweenHandle tipsAnim;
};
