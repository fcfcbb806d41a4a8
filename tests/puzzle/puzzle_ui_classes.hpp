#pragma once
// The engine's UI controls that the puzzle's templates attach (Button, GridLayoutGroup), registered
// by name for the tests until the UI piece registers its own classes.
#include "engine/core/class_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/grid_layout_group.hpp"

namespace puzzle_test {

inline void RegisterUiClassesForTests(engine::ClassRegistry& registry) {
  if (!registry.Find("Button")) registry.Register<engine::Button>("engine", "engine.Button");
  if (!registry.Find("GridLayoutGroup"))
    registry.Register<engine::GridLayoutGroup>("engine", "engine.GridLayoutGroup");
}

}  // namespace puzzle_test
