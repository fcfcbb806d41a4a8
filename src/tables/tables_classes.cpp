/*
 * Registers the table manager under its qualified name, which scene templates refer to.
 */
#include "tables/tables_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "tables/template_manager.hpp"

void RegisterTablesClasses(engine::ClassRegistry& registry) {
  registry.Register<Config::TemplateManager>("tables", "Config.TemplateManager");
}
