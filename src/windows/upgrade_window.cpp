/*
 * Announces a promotion and leads the player back to claim it. Awake looks the nodes up, OnInit
 * connects the two buttons to them, and OnShow fills in the portrait and title for the player's
 * current level. Both buttons end in CloseHandler, so the claim button is shown whichever way the
 * window is left.
 */
#include "windows/upgrade_window.hpp"

#include "engine/core/log.hpp"
#include "engine/render/image.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "player/main.hpp"
#include "util/text_format.hpp"
#include "player/upgrade_manager.hpp"
#include "windows/rank_needs.hpp"
#include "windows/ui_manager.hpp"

void UpgradeWindow::Awake() {
  TitledWindow::Awake();
  CloseBtn = closeButton;
  ConfirmBtn = engine::RequireChild<engine::Button>(this, "WindowContent/Body/ConfirmBtn");
  Character_head = engine::RequireChild<engine::Image>(this, "WindowContent/Body/Portrait/Character_head");
  Character_body = engine::RequireChild<engine::Image>(this, "WindowContent/Body/Portrait/Character_body");
  if (engine::Node* n = node()->Find("WindowContent/Body/FameName"))
    FameName = n->GetComponent<engine::Text>();
}

void UpgradeWindow::OnInit() {
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { CloseHandler(); });
  if (ConfirmBtn) ConfirmBtn->onClick.AddListener([this] { ConfirmHandler(); });
}

void UpgradeWindow::OnShow() {
  UpgradeManager* manager = UpgradeManager::Instance();
  if (!manager || !Main::instance) return;
  const int reached = manager->GetCurLevelId(Main::instance->levelId);
  // -1 means no rank exists; returning here also keeps a negative index away from FameObjects
  // below.
  if (reached == -1) {
    engine::Log::Error("[UpgradeWindow] the rank table is empty: no portrait to show");
    return;
  }
  for (auto [image, set] :
       {std::pair{Character_head, UpgradeManager::kHeadSet}, {Character_body, UpgradeManager::kBodySet}}) {
    if (!image) continue;
    image->SetSprite(manager->GetUpgradeSprite(set, reached));
    image->SetNativeSize();
  }
  // The title node is optional, and a rank beyond the end of FameObjects leaves the text as it
  // was.
  if (FameName && reached < static_cast<int>(manager->FameObjects.size()))
    FameName->SetText(Format(kFameNameFormat, manager->FameObjects[reached]->fame));
}

void UpgradeWindow::CloseHandler() {
  RankNeeds::Get().OpenUpgrade();
  if (UIManager::Instance) UIManager::Instance->HideWindow(WindowType::UpgradeWindow);
}

// Does the extra steps of leaving the level first, then relies on CloseHandler to show the claim
// button and hide this window.
void UpgradeWindow::ConfirmHandler() {
  RankNeeds::Get().CloseFillGameScene();
  if (UIManager::Instance) UIManager::Instance->HideWindow(WindowType::GameEndWindow);
  CloseHandler();
}
