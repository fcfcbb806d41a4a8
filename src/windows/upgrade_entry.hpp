#pragma once
// The promotion corner of the main screen: the claim-promotion button and the levels-to-promotion text.
// The main screen puts this component on its own node (or a child) and forwards to it, or calls the same
// operations itself:
//   OpenUpgrade()               shows the claim button (the promotion window calls it through RankNeeds)
//   UpgradeState(state)         true: the button shown, the text hidden; false: the reverse
//   UpdateShow()                the text: "还差<color=#9CFF27>{n}</color>关可以升官加爵" with
//                               n = UpgradeManager::GetDiffer(Main reallevelId); hidden when n is -1
//   OpenCongratulationsWindow() the button's handler: the congratulations window with
//                               congratulationsWindowData, then UpgradeState(false)
//   OpenUpgradeHandler()        the record's confirm: Main::Upgrade(), every portrait part advances
// Start subscribes UpdateShow to Main's level-advanced event, connects the button, makes the record and
// calls UpdateShow. Nodes, found in Awake: "Upgrade" (Button) and "UpgradeProgress" (Text); template keys
// "upgradeButton" and "upgradeProgress" give other paths.
#include <string>

#include "engine/core/component.hpp"
#include "windows/congratulations_window_data.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

class UpgradeEntry : public engine::ComponentT<UpgradeEntry> {
 public:
  static constexpr const char* kProgressFormat = "还差<color=#9CFF27>{0}</color>关可以升官加爵";
  // The live one (the last to awake), null without.
  static UpgradeEntry* Instance;

  UpgradeEntry() = default;

  // The progress text for n levels to go.
  static std::string UpgradeProgressText(int n);

  static constexpr auto Properties() {
    return std::tuple{engine::Property("upgradeButton", &UpgradeEntry::buttonPath_),
                      engine::Property("upgradeProgress", &UpgradeEntry::progressPath_)};
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OpenUpgrade();
  void UpgradeState(bool state);
  void UpdateShow();
  void OpenCongratulationsWindow();
  void OpenUpgradeHandler();

  engine::Button* Upgrade = nullptr;
  engine::Text* UpgradeProgress = nullptr;
  CongratulationsWindowData congratulationsWindowData;

 private:
  std::string buttonPath_ = "Upgrade";
  std::string progressPath_ = "UpgradeProgress";
  int levelListener_ = 0;
};
