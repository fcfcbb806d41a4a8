#pragma once
#include "engine/core/class_registry.hpp"

namespace engine {

// The UI controls, under module "engine": engine.Selectable, engine.LayoutGroup,
// engine.LinearLayoutGroup (bases), engine.Button, engine.Toggle, engine.ToggleGroup, engine.Slider,
// engine.Scrollbar, engine.ScrollRect, engine.GridLayoutGroup, engine.VerticalLayoutGroup,
// engine.HorizontalLayoutGroup, engine.InputField, engine.CanvasScaler.
void RegisterEngineUiClasses(ClassRegistry& registry);

}  // namespace engine
