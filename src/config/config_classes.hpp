#pragma once
// Registers the configuration's components with the class registry (module "config"):
// "GameConfigManager" and "KorvexGames.i18n.LangText".
namespace engine {
class ClassRegistry;
}

void RegisterConfigClasses(engine::ClassRegistry& registry);
