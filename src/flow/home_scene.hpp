#pragma once
// The start screen: the privacy-policy consent, Play and the loading bar. From the end of its first
// frame the main scene loads in the background with its activation held back; Play (with consent) shows
// the bar, which follows the load's real progress up to 0.9, fills the rest at one unit per second and,
// once full, lets the main scene replace this one. Without consent Play only shows the toast
// "请同意隐私政策".
//
// Its nodes, found below this component's node in Awake:
//   "PrivacyPolicy"    Toggle  the consent
//   "PrivacyLink"      Button  opens the privacy-policy page in the browser
//   "Play"             Button  PerformTransition
//   "Progress"         the loading bar's object, shown once Play is accepted
//   "Progress/Slider"  Slider  the bar, 0..1
// Template keys: "privacyPolicyUrl" (the page's address), "scene" (what loads; default "MainScene").
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/task.hpp"

namespace engine {
class SceneLoad;
class Slider;
class Toggle;
}  // namespace engine

class HomeScene : public engine::ComponentT<HomeScene> {
 public:
  static constexpr const char* kConsentText = "请同意隐私政策";
  static constexpr const char* kDefaultPrivacyPolicyUrl = "https://www.idiomladder.cn/privacy.html";
  static constexpr float kHeldProgress = 0.9f;

  HomeScene() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("privacyPolicyUrl", &HomeScene::privacyPolicyUrl),
                      engine::Property("scene", &HomeScene::sceneName)};
  }
  void Awake() override;
  void Start() override;

  // Play.
  void PerformTransition();
  // The privacy-policy link.
  void OpenPrivacyPolicy();

  engine::Toggle* PrivacyPolicy = nullptr;
  engine::Node* Play = nullptr;
  engine::Node* Progress = nullptr;
  engine::Slider* slider = nullptr;
  std::shared_ptr<engine::SceneLoad> _scene;
  std::string privacyPolicyUrl = kDefaultPrivacyPolicyUrl;
  std::string sceneName = "MainScene";

 private:
  engine::Task BeginLoad();
  engine::Task LoadingBar();
  bool loading_ = false;
};
