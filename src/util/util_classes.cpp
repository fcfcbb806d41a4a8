/*
 * Registers three classes with their full names spelled with dots for "::", the same form
 * FullClassName builds for an unregistered class.
 */
#include "util/util_classes.hpp"

#include "util/circle_image.hpp"
#include "util/game_plugin.hpp"
#include "util/game_utils.hpp"

void RegisterUtilClasses(engine::ClassRegistry& registry) {
  registry.Register<CircleImage>("util", "CircleImage");
  registry.Register<KorvexGames::Utils::GameUtils>("util", "KorvexGames.Utils.GameUtils");
  registry.Register<KorvexGames::Utils::GamePlugin>("util", "KorvexGames.Utils.GamePlugin");
}
