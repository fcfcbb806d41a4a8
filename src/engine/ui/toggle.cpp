/*
 * Keeps an on/off state in step with a shown graphic and an optional group. Clicks and setters
 * meet in Set, which checks the group's rule first, then updates the graphic, the other toggles
 * and the listeners. The toggle is registered with its group only while enabled; when disabled it
 * keeps just the pointer and its life token.
 */
#include "engine/ui/toggle.hpp"

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/ui/toggle_group.hpp"

namespace engine {

void Toggle::OnCloned(const Component& source) {
  Selectable::OnCloned(source);
  const auto& other = static_cast<const Toggle&>(source);
  if (ToggleGroup* g = other.group()) {
    bool inside =
        other.node() && g->node() && (g->node() == other.node() || g->node()->IsChildOf(other.node()));
    // A group inside the copied subtree is not taken over, since it belongs to the source and not
    // to the copy.
    if (!inside) {
      group_ = g;
      groupLife_ = other.groupLife_;
    }
  }
}

Node* Toggle::graphic() {
  return graphic_.Resolve(node(), graphic_.named());
}

void Toggle::SetGraphic(Node* graphic) {
  graphic_.Set(node(), graphic);
  ShowGraphic();
}

ToggleGroup* Toggle::group() const {
  // An expired token means the group is gone, so the raw pointer is not handed out.
  return group_ && !groupLife_.expired() ? group_ : nullptr;
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = this->group()) old->Unregister(this);
  group_ = group;
  groupLife_ = group ? group->LifeToken() : std::weak_ptr<void>{};
  // An inactive toggle only remembers the group; OnEnable registers it later.
  if (group && isActiveAndEnabled()) {
    group->Register(this);
    if (isOn_) group->NotifyToggleOn(this, true);
  }
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (!IsInteractable()) return;
  data.used = true;
  SetIsOn(!isOn_);
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (useParentGroup_ && !group() && node()->parent())
    if (auto* g = node()->parent()->GetComponentInParent<ToggleGroup>()) {
      group_ = g;
      groupLife_ = g->LifeToken();
    }
  if (ToggleGroup* g = group()) {
    g->Register(this);
    // The other toggles go off without calling their listeners, unlike in SetGroup.
    if (isOn_) g->NotifyToggleOn(this, false);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group()) g->Unregister(this);
  Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  ToggleGroup* g = group();
  bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  // The last toggle on in a group that does not allow switching off stays on.
  if (!on && inGroup && !g->allowSwitchOff) return;
  isOn_ = on;
  ShowGraphic();
  // The listeners of the toggles going off run before this toggle's own.
  if (on && inGroup) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (!node()) return;
  Node* g = graphic();
  if (!g) return;
  // Hiding its own node or an ancestor would switch off the toggle itself, leaving nothing to
  // click.
  if (g == node() || node()->IsChildOf(g)) {
    if (!reportedSelfGraphic_)
      Log::Errorf("{}: the graphic '{}' is the toggle's own node or above it; it is not hidden",
                  PropertyReader::Where(*this), g->Path());
    reportedSelfGraphic_ = true;
    return;
  }
  if (g->activeSelf() != isOn_) g->SetActive(isOn_);
}

}  // namespace engine
