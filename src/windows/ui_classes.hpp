#pragma once
// Registers the window-layer components with the class registry (module "ui"), so that templates can
// attach them by name: "UIManager", "WindowBase", "TitledWindow", "BubbleManager".
namespace engine {
class ClassRegistry;
}

void RegisterUiClasses(engine::ClassRegistry& registry);
