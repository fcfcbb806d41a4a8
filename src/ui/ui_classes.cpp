#include "ui/ui_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "ui/bubble_manager.hpp"
#include "ui/explain_item.hpp"
#include "ui/shop_classes.hpp"
#include "ui/titled_window.hpp"
#include "ui/ui_manager.hpp"
#include "ui/window_base.hpp"

void RegisterUiClasses(engine::ClassRegistry& registry) {
  registry.Register<UIManager>("ui", "UIManager");
  registry.Register<WindowBase>("ui", "WindowBase");
  registry.Register<TitledWindow>("ui", "TitledWindow");
  registry.Register<BubbleManager>("ui", "BubbleManager");
  registry.Register<ExplainItem>("ui", "ExplainItem");
  // The shop, settings, explanation, effect and sound components: their windows are window-layer templates.
  RegisterShopClasses(registry);
}
