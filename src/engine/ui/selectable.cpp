/*
 * Shows whether a control is normal, pressed or disabled by tinting a graphic or scaling its own
 * node. Pointer events, setters and Update all lead to RefreshState, which works the state out
 * afresh and starts a transition when it differs from the one shown. The untouched colour and
 * scale are remembered beside the last applied ones, so a change made by other code can be
 * recognised and adopted. ClearTransition undoes the look and must run before the transition kind
 * or the target is replaced.
 */
#include "engine/ui/selectable.hpp"

#include <algorithm>

#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/graphic.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/tween/node_tweens.hpp"

namespace engine {
namespace {

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The colour that times `tint` gives `c` (a channel tinted to nothing keeps `fallback`).
Color Divide(Color c, Color tint, Color fallback) {
  // A shown 0.4 under a tint of 0.8 gives 0.5. A tint near zero has wiped the channel out, so
  // nothing can be recovered from it; results are capped at 1.
  auto div = [](float v, float t, float f) { return t > 1e-3f ? std::min(1.f, v / t) : f; };
  return {div(c.r, tint.r, fallback.r), div(c.g, tint.g, fallback.g), div(c.b, tint.b, fallback.b),
          div(c.a, tint.a, fallback.a)};
}

}  // namespace

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  // Otherwise the control would come back looking pressed when it is made interactable again.
  if (!interactable) pressed_ = false;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::IsInteractable(node());
}

void Selectable::SetTransition(SelectionTransition t) {
  if (t == transition_) return;
  // Must see the old transition_, which decides whether a colour or a scale is put back.
  ClearTransition();
  transition_ = t;
  shownValid_ = false;
  RefreshState(true);
}

Graphic* Selectable::targetGraphic() {
  return targetGraphic_.ResolveComponent<Graphic>(node(), targetGraphic_.named());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // Restores the old graphic while the reference still points to it. Dropping the base colour
  // afterwards makes ApplyTint read the new graphic's own.
  ClearTransition();
  targetGraphic_.Set(node(), graphic ? graphic->node() : nullptr);
  haveBaseColor_ = false;
  shownValid_ = false;
  RefreshState(true);
}

SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Interactability isn't asked here, so a press is released even if the control was disabled
  // while held.
  if (!pressed_) return;
  pressed_ = false;
  RefreshState();
}

void Selectable::Awake() {
  targetGraphic();  // reports a named target that is missing
}

void Selectable::OnEnable() {
  pressed_ = false;
  RefreshState(true);
}

void Selectable::OnDisable() {
  pressed_ = false;
  ClearTransition();
}

void Selectable::Update() {
  // The state also depends on the node being active and on CanvasGroup, and changes there don't
  // call this object, so it is compared every frame.
  if (!shownValid_ || currentState() != shown_) RefreshState();
}

void Selectable::RefreshState(bool instant) {
  if (!node()) return;
  SelectionState state = currentState();
  // `instant` gets past this check, so setters and OnEnable can reapply a look whose state is
  // unchanged.
  if (shownValid_ && state == shown_ && !instant) return;
  shown_ = state;
  shownValid_ = true;
  if (transition_ == SelectionTransition::ColorTint) ApplyTint(state, instant);
  if (transition_ == SelectionTransition::Scale) ApplyScale(state, instant);
}

Color Selectable::TintFor(SelectionState state) const {
  switch (state) {
    case SelectionState::Pressed:
      return pressedColor;
    case SelectionState::Disabled:
      return disabledColor;
    default:
      return normalColor;
  }
}

void Selectable::ApplyTint(SelectionState state, bool instant) {
  Graphic* g = targetGraphic();
  if (!g) return;
  // The first tint takes the graphic's present colour as its base; later ones always multiply that
  // base, so tints don't pile up on one another.
  if (!haveBaseColor_) {
    baseColor_ = g->color();
    appliedColor_ = baseColor_;
    haveBaseColor_ = true;
  } else if (!tintTween_.IsActive() && g->color() != appliedColor_) {
    // Someone else coloured the graphic: that is its colour now (under the tint it had then).
    baseColor_ = Divide(g->color(), TintFor(tintedState_), baseColor_);
  }
  // Must come after the division above, which needs the tint the graphic was wearing until now.
  tintedState_ = state;
  tintTween_.Kill();
  Color target = Multiply(baseColor_, TintFor(state));
  // Holds the fade's goal, not the colour on screen. That is why the check for a foreign colour is
  // made only while no fade is running.
  appliedColor_ = target;
  if (instant || fadeDuration <= 0) {
    g->SetColor(target);
    return;
  }
  tintTween_ = DOColor([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, target, fadeDuration, g)
                   .SetUpdate(true);
}

void Selectable::ApplyScale(SelectionState state, bool instant) {
  Node* n = node();
  // A scale read in the middle of a tween would become the new base and shift the size with every
  // press, so outside changes are accepted only when no tween is active. A base of 2 with
  // pressedScale 0.9 aims at 1.8.
  if (!haveBaseScale_ || (!scaleTween_.IsActive() && n->localScale() != appliedScale_)) {
    baseScale_ = n->localScale();  // the node's own scale (set by a template, an animation ...)
    haveBaseScale_ = true;
  }
  scaleTween_.Kill();
  Vec3 target = state == SelectionState::Pressed ? baseScale_ * pressedScale : baseScale_;
  appliedScale_ = target;
  if (instant || scaleDuration <= 0) {
    n->SetLocalScale(target);
    return;
  }
  scaleTween_ = DOScale(n, target, scaleDuration).SetUpdate(true);
}

void Selectable::ClearTransition() {
  // Back to the normal look, unless someone else has changed it since.
  bool tinting = tintTween_.IsActive(), scaling = scaleTween_.IsActive();
  tintTween_.Kill();
  scaleTween_.Kill();
  if (!node()) return;
  if (transition_ == SelectionTransition::ColorTint && haveBaseColor_) {
    // Uses the reference as already resolved and starts no new lookup; a graphic that was never
    // reached needs no undoing.
    if (Graphic* g = targetGraphic_.get() ? targetGraphic_.get()->GetComponent<Graphic>() : nullptr) {
      if (tinting || g->color() == appliedColor_) g->SetColor(Multiply(baseColor_, normalColor));
      // Recorded even when the colour was left alone, so the next ApplyTint notices the difference
      // and adopts the foreign colour as the base.
      appliedColor_ = Multiply(baseColor_, normalColor);
      tintedState_ = SelectionState::Normal;
    }
  }
  if (transition_ == SelectionTransition::Scale && haveBaseScale_) {
    if (scaling || node()->localScale() == appliedScale_) node()->SetLocalScale(baseScale_);
    appliedScale_ = baseScale_;
  }
  // The look is gone, so the next refresh must apply the state again even if it hasn't changed.
  shownValid_ = false;
}

// "" names the node itself.
void Selectable::ReadTarget(Selectable& self, const PropertyReader& in, std::string_view key) {
  std::string path;
  in.Read(key, path);
  self.targetGraphic_.SetPath(path.empty() ? "." : path);
}

void Selectable::OnLoaded(const PropertyReader&) {
  // A negative duration becomes 0, which ApplyTint and ApplyScale take as an immediate change.
  fadeDuration = std::max(0.f, fadeDuration);
  scaleDuration = std::max(0.f, scaleDuration);
}

}  // namespace engine
