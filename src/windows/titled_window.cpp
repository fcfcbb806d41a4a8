/*
 * Ties a framed window's close button to the window manager. The window's type comes from the
 * template key through ReadType or, without the key, from the node's name in Awake; OnInit
 * connects the button, and WindowClose hands the type to UIManager.
 */
#include "windows/titled_window.hpp"

#include "engine/core/log.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "windows/ui_manager.hpp"

void TitledWindow::ReadType(TitledWindow& self, const engine::PropertyReader& in, std::string_view key) {
  std::string name;
  in.Read(key, name);
  self.type_ = WindowTypeFromName(name);
  // Set even when the name is unknown, so that Awake does not then fall back on the node's name.
  self.typeGiven_ = true;
  if (!self.type_) engine::Log::Errorf("{}: \"windowType\" names no window type: '{}'", in.where(), name);
}

// Without this flag a copy would take its type from its node's name in Awake, over the one read
// from the key.
void TitledWindow::OnCloned(const engine::Component& source) {
  typeGiven_ = static_cast<const TitledWindow&>(source).typeGiven_;
}

void TitledWindow::Awake() {
  WindowBase::Awake();
  if (!typeGiven_) {
    type_ = WindowTypeFromName(node()->name());
    if (!type_)
      engine::Log::Errorf(
          "[TitledWindow] '{}' is not named after a window type; its close button only hides it",
          node()->Path());
  }
  titleText = engine::RequireChild<engine::Text>(this, "WindowContent/TitlePlaque/Title");
  closeButton = engine::RequireChild<engine::Button>(this, "WindowContent/CloseButton");
  if (titleText && !title.empty()) titleText->SetText(title);
  if (!message.empty()) {
    messageText = engine::RequireChild<engine::Text>(this, "WindowContent/Body/Message");
    if (messageText) messageText->SetText(message);
  }
}

void TitledWindow::OnInit() {
  if (closeButton) closeButton->onClick.AddListener([this] { WindowClose(); });
}

void TitledWindow::WindowClose() {
  if (type_ && UIManager::Instance) {
    UIManager::Instance->HideWindow(*type_);
    return;
  }
  // This way out hides the node at once, with neither OnHide nor a closing tween.
  engine::Log::Warningf("[TitledWindow] '{}' closes without the window manager", node()->Path());
  node()->SetActive(false);
}
