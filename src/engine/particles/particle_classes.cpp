/*
 * Adds the particle component to a class registry under its module and name.
 */
#include "engine/particles/particle_classes.hpp"

#include "engine/particles/particle_system.hpp"

namespace engine {

void RegisterEngineParticleClasses(ClassRegistry& registry) {
  registry.Register<ParticleSystem>("engine", "engine.ParticleSystem");
}

}  // namespace engine
