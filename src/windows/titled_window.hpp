#pragma once
// A window that is a titled frame with a close button: the stand-in for the windows whose own content
// comes later, and the frame they build on. Its nodes, found in Awake below the window's root:
//   "WindowContent/TitlePlaque/Title"  Text    the title, set from the "title" key when one is given
//   "WindowContent/CloseButton"        Button  closes the window (WindowClose)
//   "WindowContent/Body/Message"       Text    a line in the body, set from the "message" key when given
// Template keys: "windowType" (the WindowType name it closes; default: the root's name, which is the
// template's name), "title" and "message".
#include <optional>
#include <string>

#include "windows/window_base.hpp"
#include "windows/window_type.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class TitledWindow : public engine::ComponentT<TitledWindow, WindowBase> {
 public:
  TitledWindow() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("title", &TitledWindow::title),
                      engine::Property("message", &TitledWindow::message),
                      engine::Property("windowType", &TitledWindow::type_, ReadType)};
  }
  void Awake() override;
  void OnInit() override;

  // Hides this window through the window manager.
  void WindowClose();
  // The type this window closes; nothing when neither the key nor the root's name names one.
  std::optional<WindowType> type() const { return type_; }

  std::string title;
  std::string message;
  engine::Text* titleText = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Text* messageText = nullptr;

 private:
  static void ReadType(TitledWindow& self, const engine::PropertyReader& in, std::string_view key);
  // Whether the key was given goes with the type.
  void OnCloned(const engine::Component& source) override;

  std::optional<WindowType> type_;
  bool typeGiven_ = false;
};
