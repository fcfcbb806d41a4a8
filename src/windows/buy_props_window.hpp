#pragma once
// The buy-hint window: one hint prop for a rewarded video ("BuyPopButton") or for
// GameplayConstants::TipsPropsCost ingots. A titled frame (TitledWindow) whose close button is closeBtn.
// Its nodes, found in Awake below WindowContent/Body: "adBuyBtn" and "goldBuyBtn" (Buttons).
// The hint button of the fill game (buyButton) is told the new count through ShopNeeds::UpdateBoosterAmount.
#include "windows/titled_window.hpp"

namespace engine {
class Button;
}

class BuyPropsWindow : public engine::ComponentT<BuyPropsWindow, TitledWindow> {
 public:
  static constexpr const char* kRewardKey = "BuyPopButton";
  static constexpr const char* kNoEnoughMoneyTips = "元宝不足";

  BuyPropsWindow() = default;

  void Awake() override;
  void OnInit() override;

  // A hint for a video; granted (and the window closed) when the video closes after being shown.
  void AdBuyHandler();
  // A hint for ingots: "元宝不足" when there are too few. The window closes either way.
  void GoldBuyHandler();

  engine::Button* closeBtn = nullptr;
  engine::Button* adBuyBtn = nullptr;
  engine::Button* goldBuyBtn = nullptr;

 private:
  // One more hint prop, stored, shown on the hint button.
  void AddProp();
};
