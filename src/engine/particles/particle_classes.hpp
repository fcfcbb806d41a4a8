#pragma once
#include "engine/core/class_registry.hpp"

namespace engine {

// The particle components, under module "engine": engine.ParticleSystem.
void RegisterEngineParticleClasses(ClassRegistry& registry);

}  // namespace engine
