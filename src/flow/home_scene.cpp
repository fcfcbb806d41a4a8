/*
 * Runs the start screen as two coroutines that meet in _scene. Start launches BeginLoad, which
 * starts the background load and holds back its activation; an accepted press on Play launches
 * LoadingBar, which waits for that load, moves the slider and finally releases the activation. The
 * press and the load may come in either order.
 */
#include "flow/home_scene.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "player/game_needs.hpp"

void HomeScene::Awake() {
  if (auto* world = engine::Engine::Current()) world->targetFrameRate = 60;
  PrivacyPolicy = engine::RequireChild<engine::Toggle>(this, "PrivacyPolicy");
  Play = engine::RequireChild(this, "Play");
  Progress = engine::RequireChild(this, "Progress");
  slider = engine::RequireChild<engine::Slider>(this, "Progress/Slider");
  if (Progress) Progress->SetActive(false);
  // Play is kept as a node because PerformTransition hides the whole object; its Button is needed
  // only here.
  if (auto* play = Play ? Play->GetComponent<engine::Button>() : nullptr)
    play->onClick.AddListener([this] { PerformTransition(); });
  else
    engine::ReportMissingReference(node(), "Play", "Button");
  if (auto* link = engine::RequireChild<engine::Button>(this, "PrivacyLink"))
    link->onClick.AddListener([this] { OpenPrivacyPolicy(); });
}

void HomeScene::Start() {
  StartCoroutine(BeginLoad());
}

engine::Task HomeScene::BeginLoad() {
  co_await engine::EndOfFrame{};
  auto* world = engine::Engine::Current();
  _scene = world ? world->LoadSceneAsync(sceneName) : nullptr;
  if (!_scene) {
    engine::Log::Errorf("HomeScene: the scene '{}' cannot be loaded", sceneName);
    co_return;
  }
  // Set right after the load is created, with no co_await between, so that the new scene can't
  // replace this one before the bar is full.
  _scene->allowSceneActivation = false;
}

void HomeScene::PerformTransition() {
  // Consent is tested before loading_ is set, so a refused press changes nothing and Play can be
  // pressed again.
  if (!PrivacyPolicy || !PrivacyPolicy->isOn()) {
    GameNeeds::Get().ShowTips(kConsentText);
    return;
  }
  // A second press would start a second LoadingBar, and the two would move the slider together.
  if (loading_) return;
  loading_ = true;
  if (Play) Play->SetActive(false);
  if (Progress) Progress->SetActive(true);
  StartCoroutine(LoadingBar());
}

engine::Task HomeScene::LoadingBar() {
  // Play may come before the load has begun (it begins at the end of the first frame).
  co_await engine::WaitUntil{[this] { return _scene != nullptr; }};
  auto set = [this](float v) {
    if (slider) slider->SetValueWithoutNotify(v);
  };
  // Without a slider the value counts as 1, so the filling loop ends at once instead of running
  // forever.
  auto value = [this] { return slider ? slider->value() : 1.f; };
  set(_scene->progress());
  // Ends at kHeldProgress because a held load isn't done until it may activate; waiting for isDone
  // alone would never end. From 0.9 the rest of the bar then takes about 0.1 s.
  while (!_scene->isDone() && _scene->progress() < kHeldProgress) {
    set(_scene->progress());
    co_await engine::NextFrame{};
  }
  // The load holds at 0.9 until it may activate: the bar fills the rest at one unit per second.
  while (value() < 1.f) {
    set(value() + engine::Time::deltaTime());
    co_await engine::NextFrame{};
  }
  _scene->allowSceneActivation = true;
}

void HomeScene::OpenPrivacyPolicy() {
  if (!engine::Platform::OpenUrl(privacyPolicyUrl))
    engine::Log::Warningf("HomeScene: the privacy policy '{}' could not be opened", privacyPolicyUrl);
}
