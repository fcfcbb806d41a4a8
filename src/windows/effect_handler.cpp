/*
 * Watches the particle emitters below its node and hands the whole effect back once none is
 * running. Start fills the list that Update tests each frame; without an EffectManager the node is
 * only switched off.
 */
#include "windows/effect_handler.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "windows/effect_manager.hpp"

void EffectHandler::Start() {
  particleSystems.clear();
  for (engine::ParticleSystem* ps : node()->GetComponentsInChildren<engine::ParticleSystem>(true))
    particleSystems.emplace_back(ps);
  if (particleSystems.empty())
    engine::Log::Warning("EffectHandler on " + node()->Path() + ": no particle emitters");
}

void EffectHandler::Update() {
  // An empty list also counts as stopped, so an effect without emitters is given back at its first
  // update.
  const bool stopped = std::all_of(particleSystems.begin(), particleSystems.end(),
                                   [](const engine::LivePtr<engine::ParticleSystem>& ps) {
                                     return !ps || ps->isDestroyed() || ps->isStopped();
                                   });
  if (!stopped) return;
  if (EffectManager::Instance)
    EffectManager::Instance->ReturnPool(node());
  else
    node()->SetActive(false);
}
