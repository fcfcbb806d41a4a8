#pragma once
// The lucky wheel's entry on the main screen: its button opens the wheel; its red dot (the child
// "RedTips") shows again whenever spins are left. At the start it grants a wheel result the last run
// did not live to grant.
#include "engine/core/component.hpp"

class WheelButton : public engine::ComponentT<WheelButton> {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;

  void OpenWheelPopup();

  engine::Node* redTips = nullptr;
};
