/*
 * Turns a pointer click into onClick, marking the event used first.
 */
#include "engine/ui/button.hpp"

#include "engine/core/input.hpp"

namespace engine {

void Button::OnPointerClick(PointerEventData& data) {
  if (!IsInteractable()) return;
  data.used = true;
  onClick.Invoke();
}

}  // namespace engine
