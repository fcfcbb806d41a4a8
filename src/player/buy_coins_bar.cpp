/*
 * Shows the coin balance in a text and follows its changes. Awake finds the text, Start shows the
 * balance and subscribes, and OnDestroy unsubscribes.
 */
#include "player/buy_coins_bar.hpp"

#include "engine/core/log.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "player/coins_system.hpp"
#include "player/main.hpp"
#include "util/text_format.hpp"

void BuyCoinsBar::Awake() {
  engine::Node* found = node()->FindDeep("numCoinsText");
  numCoinsText = found ? found->GetComponent<engine::Text>() : nullptr;
  if (!numCoinsText)
    engine::ReportMissingReference(node(), "numCoinsText",
                                   found ? engine::ComponentClassName(typeid(engine::Text)) : "");
}

void BuyCoinsBar::Start() {
  coins_ = Main::instance ? Main::instance->coinsSystem : nullptr;
  if (!coins_) {
    engine::Log::Errorf("BuyCoinsBar at '{}': no CoinsSystem to show", node()->Path());
    return;
  }
  coinsToken_ = coins_->LifeToken();
  // Needed because subscribing does not report the current balance; the text would otherwise stay
  // unchanged until the next purchase or spending.
  ShowCoins(coins_->GetCoins());
  subscription_ = coins_->Subscribe([this](int balance) { ShowCoins(balance); });
}

void BuyCoinsBar::OnDestroy() {
  // The coins system may be destroyed first; the expired token then keeps the raw pointer from
  // being used.
  if (coins_ && !coinsToken_.expired()) coins_->Unsubscribe(subscription_);
  coins_ = nullptr;
}

void BuyCoinsBar::ShowCoins(int balance) {
  if (numCoinsText) numCoinsText->SetText(Format("{0:N0}", balance));
}
