#pragma once
// On the root of every effect template: at start it collects the effect's particle emitters, and in the
// first frame in which all of them have stopped it gives the effect back to the EffectManager.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/live_ptr.hpp"

namespace engine {
class ParticleSystem;
}

class EffectHandler : public engine::ComponentT<EffectHandler> {
 public:
  EffectHandler() = default;

  void Start() override;
  void Update() override;

  // Collected at start; an emitter destroyed since counts as stopped.
  std::vector<engine::LivePtr<engine::ParticleSystem>> particleSystems;
};
