#pragma once
// Registers the player-state components with the class registry, so that templates can attach them by
// name ("Main", "LivesSystem", "CoinsSystem", "BuyLivesBar", "BuyCoinsBar").
namespace engine {
class ClassRegistry;
}

void RegisterPlayerClasses(engine::ClassRegistry& registry);
