/*
 * Ties the names that templates use for the flow's components to their C++ types, all under the
 * group "flow". It has to run before a template naming one of them is loaded.
 */
#include "flow/flow_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "flow/buy_booster_button.hpp"
#include "flow/canvas_scale_fix.hpp"
#include "flow/dont_destory_obj.hpp"
#include "flow/game_end_window.hpp"
#include "flow/game_scene.hpp"
#include "flow/gold_move_manager.hpp"
#include "flow/hit_manager.hpp"
#include "flow/home_scene.hpp"
#include "flow/ios_liu_hai.hpp"
#include "flow/main_scene.hpp"
#include "flow/player_head.hpp"
#include "flow/scenes_manager.hpp"
#include "flow/top_bar.hpp"

void RegisterFlowClasses(engine::ClassRegistry& registry) {
  // The string is what a template must spell, letter for letter, so renaming a C++ class must not
  // change it unless the templates change too. A new component of this group needs its own line
  // here.
  registry.Register<GameScene>("flow", "GameScene");
  registry.Register<GameEndWindow>("flow", "GameEndWindow");
  registry.Register<HitManager>("flow", "HitManager");
  registry.Register<GoldMoveManager>("flow", "GoldMoveManager");
  registry.Register<HomeScene>("flow", "HomeScene");
  registry.Register<MainScene>("flow", "MainScene");
  registry.Register<ScenesManager>("flow", "ScenesManager");
  registry.Register<CanvasScaleFix>("flow", "CanvasScaleFix");
  registry.Register<PlayerHead>("flow", "PlayerHead");
  registry.Register<DontDestoryObj>("flow", "DontDestoryObj");
  registry.Register<IOSLiuHai>("flow", "IOSLiuHai");
  registry.Register<TopBar>("flow", "TopBar");
  registry.Register<BuyBoosterButton>("flow", "BuyBoosterButton");
}
