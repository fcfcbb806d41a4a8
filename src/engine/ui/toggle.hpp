#pragma once
// An on/off control (a check box, a tab): a click flips isOn and shows its graphic (the "Checkmark"
// child by default) only while on. Toggles in one ToggleGroup are exclusive: turning one on turns the
// others off, and unless the group allows it the last one on cannot be turned off.
//
//   toggle->onValueChanged.AddListener([](bool on) { Settings::SetMusic(on); });
//   toggle->SetIsOnWithoutNotify(saved);   // shows it, tells nobody
//
// Template keys: Selectable's (see selectable.hpp), and
//   "isOn":        true/false (default false)
//   "graphic":     path of the node shown while on (default "Checkmark"; a missing default is no
//                  error, a missing named one is)
//   "toggleGroup": true joins the nearest ToggleGroup on a parent node
#include <memory>

#include "engine/ui/node_ref.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class ToggleGroup;

class Toggle : public ComponentT<Toggle, Selectable> {
 public:
  Toggle() = default;

  static constexpr auto Properties() {
    return std::tuple_cat(Selectable::Properties(),
                          std::tuple{Property("isOn", &Toggle::isOn_), Property("graphic", &Toggle::graphic_),
                                     Property("toggleGroup", &Toggle::useParentGroup_)});
  }

  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  // The node shown while on.
  Node* graphic();
  void SetGraphic(Node* graphic);

  ToggleGroup* group() const;
  // Joins a group (null leaves it).
  void SetGroup(ToggleGroup* group);

  unsigned PointerHandlers() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerClick(PointerEventData& data) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // An explicit group outside the copied subtree is shared by the copy.
  void OnCloned(const Component& source) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  NodeRef graphic_{"Checkmark"};
  bool useParentGroup_ = false;
  ToggleGroup* group_ = nullptr;
  std::weak_ptr<void> groupLife_;
  bool reportedSelfGraphic_ = false;
};

}  // namespace engine
