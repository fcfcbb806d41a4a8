#pragma once
#include "engine/core/class_registry.hpp"

namespace engine {

// The drawing components, under module "engine": engine.Graphic, engine.MeshModifier (bases),
// engine.Image, engine.Text, engine.CanvasGroup, engine.RectMask2D.
void RegisterEngineRenderClasses(ClassRegistry& registry);

}  // namespace engine
