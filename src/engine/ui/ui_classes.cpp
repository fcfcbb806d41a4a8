/*
 * Makes the UI component classes known to a class registry, each under the module name "engine"
 * and a dotted class name; it has to run before a control can be found there by name.
 */
#include "engine/ui/ui_classes.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/horizontal_layout_group.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/toggle_group.hpp"
#include "engine/ui/vertical_layout_group.hpp"

namespace engine {

void RegisterEngineUiClasses(ClassRegistry& registry) {
  // The three bases come before Toggle, Slider and VerticalLayoutGroup, which build on them. Each
  // name string is typed by hand, so renaming a C++ class does not change its registered name, and
  // a new control needs its own line.
  registry.Register<Selectable>("engine", "engine.Selectable");
  registry.Register<LayoutGroup>("engine", "engine.LayoutGroup");
  registry.Register<LinearLayoutGroup>("engine", "engine.LinearLayoutGroup");
  registry.Register<Button>("engine", "engine.Button");
  registry.Register<Toggle>("engine", "engine.Toggle");
  registry.Register<ToggleGroup>("engine", "engine.ToggleGroup");
  registry.Register<Slider>("engine", "engine.Slider");
  registry.Register<Scrollbar>("engine", "engine.Scrollbar");
  registry.Register<ScrollRect>("engine", "engine.ScrollRect");
  registry.Register<GridLayoutGroup>("engine", "engine.GridLayoutGroup");
  registry.Register<VerticalLayoutGroup>("engine", "engine.VerticalLayoutGroup");
  registry.Register<HorizontalLayoutGroup>("engine", "engine.HorizontalLayoutGroup");
  registry.Register<InputField>("engine", "engine.InputField");
  registry.Register<CanvasScaler>("engine", "engine.CanvasScaler");
}

}  // namespace engine
