/*
 * Switches the upgrade entry between a button and a progress text. Start subscribes UpdateShow to
 * Main, so the text follows its notifications; a click opens the congratulations window, whose
 * record carries a `confirm` callback leading to Main's Upgrade.
 */
#include "windows/upgrade_entry.hpp"

#include "engine/core/log.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "player/main.hpp"
#include "player/upgrade_manager.hpp"
#include "util/text_format.hpp"
#include "windows/ui_manager.hpp"

UpgradeEntry* UpgradeEntry::Instance = nullptr;

std::string UpgradeEntry::UpgradeProgressText(int n) {
  return Format(kProgressFormat, n);
}

void UpgradeEntry::Awake() {
  Instance = this;
  Upgrade = engine::RequireChild<engine::Button>(this, buttonPath_);
  UpgradeProgress = engine::RequireChild<engine::Text>(this, progressPath_);
}

void UpgradeEntry::Start() {
  if (Main::instance) levelListener_ = Main::instance->Subscribe([this] { UpdateShow(); });
  if (Upgrade) Upgrade->onClick.AddListener([this] { OpenCongratulationsWindow(); });
  // The record is a member because the window keeps a pointer to it; its callback captures `this`,
  // so this component must outlive its use.
  congratulationsWindowData.confirm = [this] { OpenUpgradeHandler(); };
  UpdateShow();
}

void UpgradeEntry::OnDestroy() {
  if (levelListener_ && Main::instance) Main::instance->Unsubscribe(levelListener_);
  if (Instance == this) Instance = nullptr;
}

void UpgradeEntry::OpenUpgrade() {
  UpgradeState(true);
}

void UpgradeEntry::UpgradeState(bool state) {
  if (Upgrade) Upgrade->node()->SetActive(state);
  if (UpgradeProgress) UpgradeProgress->node()->SetActive(!state);
  // Runs after the text is activated, since UpdateShow may hide it again.
  if (!state) UpdateShow();
}

void UpgradeEntry::UpdateShow() {
  UpgradeManager* manager = UpgradeManager::Instance();
  if (!UpgradeProgress || !manager || !Main::instance) return;
  const int n = manager->GetDiffer(Main::instance->reallevelId);
  // At -1 there is no number to show and the text is hidden; other values are written without
  // reactivating it.
  if (n != -1)
    UpgradeProgress->SetText(UpgradeProgressText(n));
  else if (UpgradeProgress->node()->activeSelf())
    UpgradeProgress->node()->SetActive(false);
}

void UpgradeEntry::OpenCongratulationsWindow() {
  if (UIManager::Instance)
    UIManager::Instance->ShowWindow(WindowType::CongratulationsWindow, &congratulationsWindowData);
  else
    engine::Log::Error("[UpgradeEntry] no window manager: the congratulations window is not shown");
  // The button gives way to the text as soon as it is clicked, before any confirmation.
  UpgradeState(false);
}

void UpgradeEntry::OpenUpgradeHandler() {
  if (Main::instance) Main::instance->Upgrade();
}
