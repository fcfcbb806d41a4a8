/*
 * Fills the given registry with window-layer components and passes the same registry on to
 * RegisterShopClasses, so one call covers both groups.
 */
#include "windows/ui_classes.hpp"

#include "engine/core/class_registry.hpp"
#include "windows/bubble_manager.hpp"
#include "windows/explain_item.hpp"
#include "windows/shop_classes.hpp"
#include "windows/titled_window.hpp"
#include "windows/ui_manager.hpp"
#include "windows/window_base.hpp"

void RegisterUiClasses(engine::ClassRegistry& registry) {
  // Templates refer to the second string, so changing it breaks those that use it.
  registry.Register<UIManager>("ui", "UIManager");
  registry.Register<WindowBase>("ui", "WindowBase");
  registry.Register<TitledWindow>("ui", "TitledWindow");
  registry.Register<BubbleManager>("ui", "BubbleManager");
  registry.Register<ExplainItem>("ui", "ExplainItem");
  // The shop, settings, explanation, effect and sound components: their windows are window-layer templates.
  RegisterShopClasses(registry);
}
