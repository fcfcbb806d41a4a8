#pragma once
// Registers the daily rewards' scene components (the lucky wheel, its slots, the two main-screen entries
// and their red dots) with the class registry.
namespace engine {
class ClassRegistry;
}

void RegisterRewardsClasses(engine::ClassRegistry& registry);
