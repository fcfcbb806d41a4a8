/*
 * Keeps its node's visibility in step with a reward counter in Main, calling SetActive only on a
 * change.
 */
#include "rewards/redtips.hpp"

#include "engine/core/node.hpp"
#include "player/main.hpp"

int Redtips::Count(RedTipsType type) {
  if (!Main::instance) return 0;
  return type == RedTipsType::Wheel ? Main::instance->wheelCount : Main::instance->OnlineRewardCount;
}

void Redtips::Update() {
  const bool show = Count(Type) > 0;
  if (node()->activeSelf() != show) node()->SetActive(show);
}
