#pragma once
// The level flow's and the screens' classes in the class registry (templates name them).
namespace engine {
class ClassRegistry;
}

void RegisterFlowClasses(engine::ClassRegistry& registry);
