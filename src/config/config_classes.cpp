/*
 * Binds two C++ types to string names in the caller's registry, with dots in place of "::".
 */
#include "config/config_classes.hpp"

#include "config/game_config_manager.hpp"
#include "config/lang_text.hpp"
#include "engine/core/class_registry.hpp"

void RegisterConfigClasses(engine::ClassRegistry& registry) {
  registry.Register<GameConfigManager>("config", "GameConfigManager");
  registry.Register<KorvexGames::i18n::LangText>("config", "KorvexGames.i18n.LangText");
}
