/*
 * Looks up the two references that popup windows share and remembers that the search was made.
 */
#include "windows/window_base.hpp"

#include <typeinfo>

#include "engine/render/canvas_group.hpp"
#include "engine/resources/require_child.hpp"

void WindowBase::Awake() {
  FindReferences();
}

bool WindowBase::FindReferences() {
  // A repeated call answers from the stored pointers, so a missing node is reported once.
  if (found_) return canvasGroup && WindowContent;
  found_ = true;
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup)
    engine::ReportMissingReference(node(), {}, engine::ComponentClassName(typeid(engine::CanvasGroup)));
  WindowContent = engine::RequireChild(this, "WindowContent");
  return canvasGroup && WindowContent;
}
