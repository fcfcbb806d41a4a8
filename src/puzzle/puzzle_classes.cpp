/*
 * Adds five puzzle component types to the class registry, each under module "puzzle" and a class
 * name; a lookup has to use exactly these two strings.
 */
#include "puzzle/puzzle_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "puzzle/fill_grid.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_manager.hpp"

void RegisterPuzzleClasses(engine::ClassRegistry& registry) {
  registry.Register<Generator>("puzzle", "Generator");
  registry.Register<IdiomManager>("puzzle", "IdiomManager");
  registry.Register<FillManager>("puzzle", "FillManager");
  registry.Register<Grid>("puzzle", "Grid");
  registry.Register<FillGrid>("puzzle", "FillGrid");
}
