#pragma once
// The promotion announcement: the portrait of the rank just reached, a close button (the claim button
// then waits on the main screen, over the level-end window that stays) and a confirm button (back to the
// main screen to claim it). It changes no grade. A titled window; nodes, found in Awake:
//   "WindowContent/CloseButton"                  Button  CloseBtn
//   "WindowContent/Body/ConfirmBtn"              Button  ConfirmBtn
//   "WindowContent/Body/Portrait/Character_body" Image
//   "WindowContent/Body/Portrait/Character_head" Image
//   "WindowContent/Body/FameName"                Text    (optional) the title of the rank reached
#include "windows/titled_window.hpp"

namespace engine {
class Image;
}

class UpgradeWindow : public engine::ComponentT<UpgradeWindow, TitledWindow> {
 public:
  static constexpr const char* kFameNameFormat = "荣升<color=#B22222>{0}</color>";

  UpgradeWindow() = default;

  void Awake() override;
  void OnInit() override;
  using TitledWindow::OnShow;
  void OnShow() override;

  // Shows the claim button on the main screen, then hides this window.
  void CloseHandler();
  // Leaves the fill-game screen, hides the level-end window, then CloseHandler.
  void ConfirmHandler();

  engine::Button* CloseBtn = nullptr;
  engine::Button* ConfirmBtn = nullptr;
  engine::Image* Character_head = nullptr;
  engine::Image* Character_body = nullptr;
  engine::Text* FameName = nullptr;
};
