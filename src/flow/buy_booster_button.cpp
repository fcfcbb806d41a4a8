/*
 * Displays and spends the hint props held in the key-value store. The store is the only record of
 * the count, so the label is read afresh at start, on each enabling and after a hint is spent.
 */
#include "flow/buy_booster_button.hpp"

#include <string>

#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/fill_manager.hpp"
#include "windows/ui_manager.hpp"

void BuyBoosterButton::Awake() {
  if (engine::Node* amount = node()->FindDeep("amountText"))
    amountText = amount->GetComponent<engine::Text>();
  if (!amountText) engine::ReportMissingReference(node(), "amountText", "Text");
  Pressed = GetComponent<engine::Button>();
  if (Pressed)
    Pressed->onClick.AddListener([this] { OnPressed(); });
  else
    engine::ReportMissingReference(node(), ".", "Button");
}

void BuyBoosterButton::Start() {
  UpdateAmount();
}

void BuyBoosterButton::OnEnable() {
  // The count can change elsewhere, as when an exam reward adds props, so the label catches up
  // here.
  UpdateAmount();
}

void BuyBoosterButton::UpdateAmount() {
  if (amountText)
    amountText->SetText(std::to_string(engine::KeyValueStore::Default().GetInt(GameplayConstants::TipsKey)));
}

void BuyBoosterButton::OnPressed() {
  auto& store = engine::KeyValueStore::Default();
  const int owned = store.GetInt(GameplayConstants::TipsKey);
  if (owned <= 0) {
    if (UIManager::Instance) UIManager::Instance->ShowWindow(WindowType::BuyPropsWindow, nullptr);
    return;
  }
  // Tips runs first and its result decides the payment: with 3 props, an applied hint leaves 2,
  // and a refused one leaves 3.
  if (FillManager::Instance && FillManager::Instance->Tips()) {
    store.SetInt(GameplayConstants::TipsKey, owned - 1);
    UpdateAmount();
  }
}
