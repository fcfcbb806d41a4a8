#pragma once
#include "engine/core/class_registry.hpp"

// The classes of the shared bases, under module "util": the CircleImage component, GameUtils and
// GamePlugin.
void RegisterUtilClasses(engine::ClassRegistry& registry);
