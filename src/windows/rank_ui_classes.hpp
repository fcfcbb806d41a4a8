#pragma once
// Registers the rank screens' components with the class registry (module "ui"): "UpgradeWindow",
// "CongratulationsWindow", "FameWindow", "FameItem", "UIScrollControl", "UpgradeEntry".
namespace engine {
class ClassRegistry;
}

void RegisterRankUiClasses(engine::ClassRegistry& registry);
