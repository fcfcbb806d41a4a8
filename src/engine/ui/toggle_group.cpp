/*
 * Holds the enabled toggles that joined the group and switches the rest off when one comes on,
 * lifting allowSwitchOff for that moment because Toggle::Set would otherwise refuse.
 */
#include "engine/ui/toggle_group.hpp"

#include <algorithm>

#include "engine/render/property_reader.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : toggles_)
    if (t->isOn()) on.push_back(t);
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool allowed = allowSwitchOff;
  allowSwitchOff = true;
  // Listeners may register or unregister toggles, which would upset a loop over toggles_ itself.
  auto copy = toggles_;
  for (Toggle* t : copy) t->Set(false, notify);
  allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle* toggle) {
  // Registering twice keeps one entry.
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase(toggles_, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  auto copy = toggles_;  // listeners may change the group
  // A listener may have taken t out of the group since the copy was made, so membership is checked
  // again before each switch.
  for (Toggle* t : copy)
    if (t != toggle && std::find(toggles_.begin(), toggles_.end(), t) != toggles_.end()) {
      bool allowed = allowSwitchOff;
      allowSwitchOff = true;  // `toggle` is on, so the others may go off
      t->Set(false, notify);
      allowSwitchOff = allowed;
    }
}

}  // namespace engine
