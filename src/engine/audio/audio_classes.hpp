#pragma once
#include "engine/core/class_registry.hpp"

namespace engine {

// The audio components, under module "engine": engine.AudioSource.
void RegisterEngineAudioClasses(ClassRegistry& registry);

}  // namespace engine
