#pragma once
// The hint button of the fill game: it shows the hint props owned (store key GameplayConstants::TipsKey)
// and, pressed, applies one hint to the selected blank; only a hint that was applied costs a prop. With
// no props it opens the hint shop (BuyPropsWindow).
//
// Its parts, found in Awake: the Button on its own node (Pressed) and the Text "amountText" below it.
#include "engine/core/component.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class BuyBoosterButton : public engine::ComponentT<BuyBoosterButton> {
 public:
  BuyBoosterButton() = default;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  void OnPressed();
  // Shows the stored count.
  void UpdateAmount();

  engine::Text* amountText = nullptr;
  engine::Button* Pressed = nullptr;
};
