#pragma once
// The coins widget of the top bar: the balance with thousands separators ("12,345"), kept up to date
// from Main::instance->coinsSystem between its Start and its destruction. Its node, found by name below
// the bar's node in Awake:
//   "numCoinsText"  Text  the balance
// Its buy button does nothing.
#include <memory>

#include "engine/core/component.hpp"

namespace engine {
class Text;
}
class CoinsSystem;

class BuyCoinsBar : public engine::ComponentT<BuyCoinsBar> {
 public:
  BuyCoinsBar() = default;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowCoins(int balance);

  engine::Text* numCoinsText = nullptr;

 private:
  CoinsSystem* coins_ = nullptr;
  std::weak_ptr<void> coinsToken_;
  int subscription_ = 0;
};
