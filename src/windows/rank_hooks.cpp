/*
 * Routes calls to replaceable functions, with a fallback for each one that is not set. OpenUpgrade
 * tries its hook, then the live UpgradeEntry, and otherwise logs a warning. InstallRankHooks works
 * the other way round and plugs a function into Upgrade.
 */
#include "windows/rank_hooks.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "player/upgrade.hpp"
#include "windows/effect_manager.hpp"
#include "windows/upgrade_entry.hpp"

std::function<void()> RankHooks::openUpgrade;
std::function<void()> RankHooks::closeFillGameScene;

void RankHooks::OpenUpgrade() {
  if (openUpgrade) {
    openUpgrade();
  } else if (UpgradeEntry::Instance) {
    UpgradeEntry::Instance->OpenUpgrade();
  } else {
    engine::Log::Warning("[RankHooks] no main screen: the claim-promotion button is not shown");
  }
}

void RankHooks::CloseFillGameScene() {
  if (closeFillGameScene)
    closeFillGameScene();
  else
    engine::Log::Info("[RankHooks] no scene manager: the fill-game screen is not closed");
}

// Leaves Upgrade::getEffect as it is.
void RankHooks::Reset() {
  openUpgrade = nullptr;
  closeFillGameScene = nullptr;
}

void InstallRankHooks() {
  Upgrade::getEffect = [](const std::string& name, engine::Node* parent) -> engine::Node* {
    // Tested on each call, so the hook may be installed before the effect manager exists.
    if (!EffectManager::Instance) return Upgrade::OwnEffect(name, parent);
    engine::Node* effect = EffectManager::Instance->GetEffect(name);
    if (effect && parent) effect->SetParent(parent);
    return effect;
  };
}
