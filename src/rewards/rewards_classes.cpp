/*
 * Ties the five rewards component types to name strings under the module "rewards".
 */
#include "rewards/rewards_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "rewards/online_reward_btn.hpp"
#include "rewards/redtips.hpp"
#include "rewards/wheel_button.hpp"
#include "rewards/wheel_data.hpp"
#include "rewards/wheel_window.hpp"

// Each component needs its own line here, and the string, not the C++ type name, is what the
// registry is told.
void RegisterRewardsClasses(engine::ClassRegistry& registry) {
  registry.Register<WheelWindow>("rewards", "WheelWindow");
  registry.Register<WheelData>("rewards", "WheelData");
  registry.Register<WheelButton>("rewards", "WheelButton");
  registry.Register<OnlineRewardBtn>("rewards", "OnlineRewardBtn");
  registry.Register<Redtips>("rewards", "Redtips");
}
