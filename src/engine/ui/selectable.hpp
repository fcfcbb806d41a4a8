#pragma once
// The base of the controls the player presses (button, toggle, slider, scrollbar, input field): whether
// it is interactable, and how its look follows its state.
//
// States: Normal, Pressed (between a press on the control and its release), Disabled (not interactable,
// or a canvas group above says so). Transitions:
//   ColorTint  the target graphic's colour is its own colour times the state's tint colour, faded over
//              fadeDuration (real time, so it works in a paused game). A colour set on the graphic by
//              anyone else while no fade runs becomes its new own colour.
//   Scale      the node shrinks to pressedScale while pressed and comes back on release (every button of
//              the game does this), over scaleDuration.
//   None       nothing changes.
// A non-interactable control still takes the pointer (it hides what is under it) but ignores it.
//
// Template keys (all optional):
//   "interactable":  true/false (default true)
//   "transition":    "None" | "ColorTint" | "Scale" (default "ColorTint")
//   "targetGraphic": path of the node whose Graphic is tinted ("." = this node, the default)
//   "normalColor", "pressedColor", "disabledColor": tints, "#RRGGBB[AA]"
//                    (defaults #FFFFFF, #C8C8C8, #C8C8C880)
//   "fadeDuration":  seconds (default 0.1)
//   "pressedScale":  default 0.95
//   "scaleDuration": seconds (default 0.08)
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/ui/node_ref.hpp"

namespace engine {

class Graphic;
class PropertyReader;

enum class SelectionTransition { None, ColorTint, Scale };
enum class SelectionState { Normal, Pressed, Disabled };

class Selectable : public Component {
 public:
  Selectable() = default;

  static constexpr Named<SelectionTransition> kTransitions[] = {{"None", SelectionTransition::None},
                                                                {"ColorTint", SelectionTransition::ColorTint},
                                                                {"Scale", SelectionTransition::Scale}};
  static constexpr auto Properties() {
    return std::tuple{Property("interactable", &Selectable::interactable_),
                      Property("transition", &Selectable::transition_, kTransitions),
                      Property("targetGraphic", &Selectable::targetGraphic_, ReadTarget),
                      Property("normalColor", &Selectable::normalColor),
                      Property("pressedColor", &Selectable::pressedColor),
                      Property("disabledColor", &Selectable::disabledColor),
                      Property("fadeDuration", &Selectable::fadeDuration),
                      Property("pressedScale", &Selectable::pressedScale),
                      Property("scaleDuration", &Selectable::scaleDuration)};
  }

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, live and enabled, and no canvas group above switches it off.
  bool IsInteractable() const;

  SelectionTransition transition() const { return transition_; }
  void SetTransition(SelectionTransition t);
  // The graphic a colour tint changes; by default the Graphic on this node.
  Graphic* targetGraphic();
  void SetTargetGraphic(Graphic* graphic);
  Color normalColor = Color::White();
  Color pressedColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
  Color disabledColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};
  float fadeDuration = 0.1f;
  float pressedScale = 0.95f;
  float scaleDuration = 0.08f;

  SelectionState currentState() const;
  bool isPressed() const { return pressed_; }

  unsigned PointerHandlers() const override { return kPointerDown | kPointerUp; }
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

  // Derived controls that override these call them first.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  void OnLoaded(const PropertyReader& in) override;
  // Shows the current state (at once, or with the transition's fade).
  void RefreshState(bool instant = false);

 private:
  Color TintFor(SelectionState state) const;
  void ApplyTint(SelectionState state, bool instant);
  void ApplyScale(SelectionState state, bool instant);
  void ClearTransition();

  bool interactable_ = true;
  SelectionTransition transition_ = SelectionTransition::ColorTint;
  static void ReadTarget(Selectable& self, const PropertyReader& in, std::string_view key);

  NodeRef targetGraphic_{"."};
  bool pressed_ = false;
  SelectionState shown_ = SelectionState::Normal;
  bool shownValid_ = false;

  // Colour tint: the graphic's own colour and the colour last asked of it.
  Color baseColor_;
  Color appliedColor_;
  bool haveBaseColor_ = false;
  SelectionState tintedState_ = SelectionState::Normal;
  TweenHandle tintTween_;
  // Scale: the node's own scale and the scale last asked of it.
  Vec3 baseScale_{1, 1, 1};
  Vec3 appliedScale_{1, 1, 1};
  bool haveBaseScale_ = false;
  TweenHandle scaleTween_;
};

}  // namespace engine
