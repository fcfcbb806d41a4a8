#pragma once
// Registers the game server's scene components (the rank window and its rows) with the class registry.
namespace engine {
class ClassRegistry;
}

void RegisterGameServerClasses(engine::ClassRegistry& registry);
