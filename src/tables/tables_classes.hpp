#pragma once
// Registers the table components with the class registry (module "tables"): "Config.TemplateManager" (a
// template may write "TemplateManager").
namespace engine {
class ClassRegistry;
}

void RegisterTablesClasses(engine::ClassRegistry& registry);
