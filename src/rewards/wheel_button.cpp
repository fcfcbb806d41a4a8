/*
 * Links the main screen to the wheel: Awake wires the button, Start settles a stored result, and
 * Update polls the spin count.
 */
#include "rewards/wheel_button.hpp"

#include "engine/core/node.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "player/main.hpp"
#include "rewards/wheel_window.hpp"
#include "windows/ui_manager.hpp"

void WheelButton::Awake() {
  redTips = engine::RequireChild(this, "RedTips");
  if (auto* button = node()->GetComponent<engine::Button>())
    button->onClick.AddListener([this] { OpenWheelPopup(); });
  else
    engine::ReportMissingReference(node(), "", "Button");
}

void WheelButton::Start() {
  WheelWindow::GrantStoredResult();
}

// Only switches the dot on; the activeSelf test avoids a repeated SetActive each frame.
void WheelButton::Update() {
  if (redTips && Main::instance && Main::instance->wheelCount > 0 && !redTips->activeSelf())
    redTips->SetActive(true);
}

void WheelButton::OpenWheelPopup() {
  if (UIManager::Instance) UIManager::Instance->ShowWindow(WindowType::WheelWindow, nullptr);
}
