/*
 * Registers RankWindow and RankItem under the "gameserver" group, so the registry knows both by
 * name.
 */
#include "gameserver/gameserver_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "gameserver/rank_item.hpp"
#include "gameserver/rank_window.hpp"

void RegisterGameServerClasses(engine::ClassRegistry& registry) {
  registry.Register<RankWindow>("gameserver", "RankWindow");
  registry.Register<RankItem>("gameserver", "RankItem");
}
