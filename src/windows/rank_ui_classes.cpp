/*
 * Ties each component class to the module and name it is registered under. The names are plain
 * strings, so renaming a C++ class does not change the name the registry knows it by.
 */
#include "windows/rank_ui_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "windows/congratulations_window.hpp"
#include "windows/fame_item.hpp"
#include "windows/fame_window.hpp"
#include "windows/ui_scroll_control.hpp"
#include "windows/upgrade_entry.hpp"
#include "windows/upgrade_window.hpp"

void RegisterRankUiClasses(engine::ClassRegistry& registry) {
  registry.Register<UpgradeWindow>("ui", "UpgradeWindow");
  registry.Register<CongratulationsWindow>("ui", "CongratulationsWindow");
  registry.Register<FameWindow>("ui", "FameWindow");
  registry.Register<FameItem>("ui", "FameItem");
  registry.Register<UIScrollControl>("ui", "UIScrollControl");
  registry.Register<UpgradeEntry>("ui", "UpgradeEntry");
}
