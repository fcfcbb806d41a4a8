#pragma once
// Makes the toggles that join it exclusive: at most one is on (exactly one unless allowSwitchOff).
// Toggles join with Toggle::SetGroup or their "toggleGroup" template key.
//
// Template keys: "allowSwitchOff": true/false (default false).
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class Toggle;

class ToggleGroup : public ComponentT<ToggleGroup> {
 public:
  ToggleGroup() = default;

  bool allowSwitchOff = false;

  static constexpr auto Properties() {
    return std::tuple{Property("allowSwitchOff", &ToggleGroup::allowSwitchOff)};
  }

  bool AnyTogglesOn() const;
  // The toggles of the group that are on.
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  // Turns every toggle off (even when switching off is not allowed).
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  // `toggle` was turned on: the others go off.
  void NotifyToggleOn(Toggle* toggle, bool notify);

  std::vector<Toggle*> toggles_;
};

}  // namespace engine
