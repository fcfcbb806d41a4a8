/*
 * Binds each rank component's C++ type to the module and class name that templates use for it.
 */
#include "player/rank_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "player/upgrade.hpp"
#include "player/upgrade_manager.hpp"

void RegisterRankPlayerClasses(engine::ClassRegistry& registry) {
  registry.Register<UpgradeManager>("player", "UpgradeManager");
  registry.Register<Upgrade>("player", "Upgrade");
}
