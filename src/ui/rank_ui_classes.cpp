/*
 * Enters the upgrade, congratulations, fame and scroll components in the class registry under
 * module "ui", pairing each C++ type with a text name.
 */
#include "ui/rank_ui_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "ui/congratulations_window.hpp"
#include "ui/fame_item.hpp"
#include "ui/fame_window.hpp"
#include "ui/ui_scroll_control.hpp"
#include "ui/upgrade_entry.hpp"
#include "ui/upgrade_window.hpp"

void RegisterRankUiClasses(engine::ClassRegistry& registry) {
  // The name is a separate string, so renaming the C++ type does not change it.
  registry.Register<UpgradeWindow>("ui", "UpgradeWindow");
  registry.Register<CongratulationsWindow>("ui", "CongratulationsWindow");
  registry.Register<FameWindow>("ui", "FameWindow");
  registry.Register<FameItem>("ui", "FameItem");
  registry.Register<UIScrollControl>("ui", "UIScrollControl");
  registry.Register<UpgradeEntry>("ui", "UpgradeEntry");
}
