#pragma once
// A button: calls its onClick listeners when the player presses and releases the pointer over it
// (the core input decides what is a click: a drag is not). A non-interactable button ignores the
// pointer but still hides what is under it. Its look follows Selectable's transition (colour tint by
// default; the game's buttons use "Scale").
//
//   int id = button->onClick.AddListener([this] { Close(); });
//   button->onClick.RemoveListener(id);   // or onClick.RemoveAllListeners()
//
// Template keys: Selectable's ("interactable", "transition", "targetGraphic", "normalColor",
// "pressedColor", "disabledColor", "fadeDuration", "pressedScale", "scaleDuration").
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Button : public ComponentT<Button, Selectable> {
 public:
  UiEvent<> onClick;

  unsigned PointerHandlers() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
