/*
 * Sells one hint prop at a time, either for a rewarded video or for coins. Both button handlers
 * end in AddProp, which raises the stored count by one and passes the new number to ShopNeeds. The
 * listeners are attached in OnInit, so Awake must have found the buttons first.
 */
#include "windows/buy_props_window.hpp"

#include "engine/core/log.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "player/coins_system.hpp"
#include "player/game_needs.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "windows/shop_needs.hpp"
#include "windows/sound_manager.hpp"

void BuyPropsWindow::Awake() {
  TitledWindow::Awake();
  closeBtn = closeButton;
  adBuyBtn = engine::RequireChild<engine::Button>(this, "WindowContent/Body/adBuyBtn");
  goldBuyBtn = engine::RequireChild<engine::Button>(this, "WindowContent/Body/goldBuyBtn");
}

void BuyPropsWindow::OnInit() {
  TitledWindow::OnInit();  // closeBtn closes the window
  if (adBuyBtn) adBuyBtn->onClick.AddListener([this] { AdBuyHandler(); });
  if (goldBuyBtn) goldBuyBtn->onClick.AddListener([this] { GoldBuyHandler(); });
}

void BuyPropsWindow::AddProp() {
  auto& store = engine::KeyValueStore::Default();
  const int props = store.GetInt(GameplayConstants::TipsKey) + 1;
  store.SetInt(GameplayConstants::TipsKey, props);
  ShopNeeds::Get().UpdateBoosterAmount(props);
}

void BuyPropsWindow::AdBuyHandler() {
  // The video callback may run after this window is gone, so it carries a weak life token and
  // checks it before touching any member.
  std::weak_ptr<void> alive = LifeToken();
  ShopNeeds::Get().ShowRewardVideo(kRewardKey, [this, alive] {
    if (alive.expired()) return;
    AddProp();
    WindowClose();
  });
}

void BuyPropsWindow::GoldBuyHandler() {
  auto& store = engine::KeyValueStore::Default();
  // The balance is read straight from the store, and holding exactly TipsPropsCost is enough. The
  // payment itself goes through CoinsSystem, so without one nothing is charged and no prop is
  // added.
  if (store.GetInt(CoinsSystem::kCoinsKey) < GameplayConstants::TipsPropsCost) {
    GameNeeds::Get().ShowTips(kNoEnoughMoneyTips);
  } else {
    CoinsSystem* coins = Main::instance ? Main::instance->coinsSystem : nullptr;
    if (coins) {
      coins->SpendCoins(GameplayConstants::TipsPropsCost);
      if (SoundManager::Instance) SoundManager::Instance->PlaySound("ReceiveGold", false);
      AddProp();
    } else {
      engine::Log::Error("BuyPropsWindow: no coin balance to spend from (Main is missing)");
    }
  }
  WindowClose();
}
