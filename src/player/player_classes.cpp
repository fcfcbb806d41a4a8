/*
 * Enters the player components in the engine's class registry under the group "player". The names
 * are hand-written strings, so renaming a class does not change its registered name.
 */
#include "player/player_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "player/buy_coins_bar.hpp"
#include "player/buy_lives_bar.hpp"
#include "player/coins_system.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"

void RegisterPlayerClasses(engine::ClassRegistry& registry) {
  registry.Register<Main>("player", "Main");
  registry.Register<LivesSystem>("player", "LivesSystem");
  registry.Register<CoinsSystem>("player", "CoinsSystem");
  registry.Register<BuyLivesBar>("player", "BuyLivesBar");
  registry.Register<BuyCoinsBar>("player", "BuyCoinsBar");
}
