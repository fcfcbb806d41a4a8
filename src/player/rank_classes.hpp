#pragma once
// Registers the official-rank components of the player state with the class registry (module "player"),
// so that templates attach them by name: "UpgradeManager", "Upgrade".
namespace engine {
class ClassRegistry;
}

void RegisterRankPlayerClasses(engine::ClassRegistry& registry);
