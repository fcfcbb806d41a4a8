/*
 * Opens the online-reward panel on a click and sets how many boxes are left today. Awake finds the
 * dot and the button; Start writes the count into Main, where Redtips::Count reads it.
 */
#include "rewards/online_reward_btn.hpp"

#include "engine/core/node.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "exam/daily_reset.hpp"
#include "exam/tips_window.hpp"
#include "player/gameplay_constants.hpp"
#include "player/main.hpp"
#include "windows/ui_manager.hpp"

void OnlineRewardBtn::Awake() {
  redTips = engine::RequireChild(this, "RedTips");
  btn = node()->GetComponent<engine::Button>();
  if (btn)
    btn->onClick.AddListener([this] { OpenOnlineRewardWindow(); });
  else
    engine::ReportMissingReference(node(), "", "Button");
}

void OnlineRewardBtn::Start() {
  Main* main = Main::instance;
  if (!main) return;
  auto& store = engine::KeyValueStore::Default();
  // A stored 0 on the same day stays 0, so restarting does not refill the boxes.
  if (store.HasKey(TipsWindow::kOnlineCountKey) && DailyReset::Has(TipsWindow::kOnlineFirstTimeKey) &&
      !DailyReset::IsNewDaySince(TipsWindow::kOnlineFirstTimeKey))
    main->OnlineRewardCount = store.GetInt(TipsWindow::kOnlineCountKey);
  else
    main->OnlineRewardCount = GameplayConstants::OnlineRewardCount;
  if (redTips && main->OnlineRewardCount > 0) redTips->SetActive(true);
}

void OnlineRewardBtn::OpenOnlineRewardWindow() {
  tipsWindowData.type = TipsType::OnlineReward;
  // The data is a member, so the pointer stays valid after this call, while the component lives.
  if (UIManager::Instance) UIManager::Instance->ShowWindow(WindowType::TipsWindow, &tipsWindowData);
}
