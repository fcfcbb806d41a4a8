#pragma once
// Registers the puzzle's components with the class registry, module "puzzle", so that templates can
// attach them by name ("Grid", "FillGrid", "IdiomManager", "FillManager", "Generator").
namespace engine {
class ClassRegistry;
}

void RegisterPuzzleClasses(engine::ClassRegistry& registry);
