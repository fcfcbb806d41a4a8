/*
 * Shows the rank list by giving the scroll control a row template and a fill callback. Awake finds
 * the nodes and OnInit wires the close button. OnShow reads the stored grade again before it opens
 * the list, because RowFiller passes that grade to the rows it fills.
 */
#include "windows/fame_window.hpp"

#include "engine/core/log.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "player/gameplay_constants.hpp"
#include "util/text_format.hpp"
#include "player/upgrade.hpp"
#include "player/upgrade_manager.hpp"
#include "windows/fame_item.hpp"
#include "windows/ui_manager.hpp"
#include "windows/ui_scroll_control.hpp"

void FameWindow::Awake() {
  TitledWindow::Awake();
  closeBtn = closeButton;
  shopSv = engine::RequireChild<UIScrollControl>(this, "WindowContent/Body/shopSv");
  itemTemplate = engine::RequireChild(this, "WindowContent/Body/FameItem");
  if (itemTemplate) itemTemplate->SetActive(false);
}

void FameWindow::OnInit() {
  if (closeBtn) closeBtn->onClick.AddListener([this] { CloseHandler(); });
}

void FameWindow::OnShow() {
  // A missing key reads as 0, so gradeId is then 1; a stored 4 gives 5.
  gradeId = engine::KeyValueStore::Default().GetInt(Format(Upgrade::kGradeKeyFormat, name), 0) + 1;
  if (!shopSv) return;
  shopSv->OpenControl(itemTemplate, GameplayConstants::FamesNum, kRowHeight,
                      [this](int i, engine::Node* row) { RowFiller(i, row); });
  shopSv->MoveToIndex(gradeId);
}

void FameWindow::CloseHandler() {
  if (UIManager::Instance) UIManager::Instance->HideWindow(WindowType::FameWindow);
}

void FameWindow::RowFiller(int i, engine::Node* row) {
  UpgradeManager* manager = UpgradeManager::Instance();
  FameItem* item = row ? row->GetComponent<FameItem>() : nullptr;
  // The row count comes from FamesNum but the data from FameObjects, so an index past the end of
  // the data is logged and the row keeps its content.
  if (!manager || !item || i < 0 || i >= static_cast<int>(manager->FameObjects.size())) {
    engine::Log::Errorf("[FameWindow] no rank {} to show in '{}'", i, row ? row->name() : "?");
    return;
  }
  item->GetInfo(gradeId, *manager->FameObjects[i]);
}
