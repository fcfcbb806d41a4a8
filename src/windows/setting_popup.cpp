/*
 * Turns button presses into stored switch settings and moving slider knobs. Each handler first
 * changes its setting, through the manager or directly in the store, then reads the stored value
 * back and slides the knob to it, so the store decides where the knob ends. ShowStored places both
 * knobs without a slide.
 */
#include "windows/setting_popup.hpp"

#include "engine/core/log.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "windows/background_music.hpp"
#include "windows/sound_manager.hpp"

void SettingPopup::Awake() {
  MusicBtn = engine::RequireChild<engine::Button>(this, "Content/MusicBtn");
  SoundBtn = engine::RequireChild<engine::Button>(this, "Content/SoundBtn");
  musicSlider = engine::RequireChild<engine::Slider>(this, "Content/MusicBtn/musicSlider");
  soundSlider = engine::RequireChild<engine::Slider>(this, "Content/SoundBtn/soundSlider");
}

void SettingPopup::Start() {
  if (MusicBtn) MusicBtn->onClick.AddListener([this] { MusicHandler(); });
  if (SoundBtn) SoundBtn->onClick.AddListener([this] { SoundHandler(); });
  ShowStored();
}

void SettingPopup::OnEnable() {
  // A slide cut short by hiding the panel ends where the setting says.
  ShowStored();
}

void SettingPopup::ShowStored() {
  auto& store = engine::KeyValueStore::Default();
  // A missing key reads as 1, so a switch that was never pressed shows as on.
  if (musicSlider)
    musicSlider->SetValue(static_cast<float>(store.GetInt(BackgroundMusic::kMusicEnabledKey, 1)));
  if (soundSlider) soundSlider->SetValue(static_cast<float>(store.GetInt(SoundManager::kSoundEnabledKey, 1)));
}

void SettingPopup::SoundHandler() {
  if (SoundManager::Instance) {
    SoundManager::Instance->ToggleSound();
  } else {
    auto& store = engine::KeyValueStore::Default();
    engine::Log::Warning("SettingPopup: no sound manager; the sound switch is only stored");
    // Flips the value: 1 - 1 = 0 and 1 - 0 = 1.
    store.SetInt(SoundManager::kSoundEnabledKey, 1 - store.GetInt(SoundManager::kSoundEnabledKey, 1));
  }
  StartSlide(soundSlider, engine::KeyValueStore::Default().GetInt(SoundManager::kSoundEnabledKey, 1),
             soundSlide_);
}

void SettingPopup::MusicHandler() {
  auto& store = engine::KeyValueStore::Default();
  // Read before anything changes, since it picks between Stop and Continue and also gives the
  // value to store when there is no music object.
  const bool on = store.GetInt(BackgroundMusic::kMusicEnabledKey, 1) == 1;
  if (BackgroundMusic::Instance) {
    if (on)
      BackgroundMusic::Instance->Stop();
    else
      BackgroundMusic::Instance->Continue();
  } else {
    engine::Log::Warning("SettingPopup: no background music; the music switch is only stored");
    store.SetInt(BackgroundMusic::kMusicEnabledKey, on ? 0 : 1);
  }
  StartSlide(musicSlider, store.GetInt(BackgroundMusic::kMusicEnabledKey, 1), musicSlide_);
}

void SettingPopup::StartSlide(engine::Slider* slider, int target, engine::TaskHandle& handle) {
  if (!slider) return;
  // Ends a slide still under way; otherwise a quick second press would leave two coroutines
  // pushing the same slider in opposite directions.
  handle.Stop();
  handle = StartCoroutine(Slide(slider, target == 0 ? 0 : 1));
}

engine::Task SettingPopup::Slide(engine::Slider* slider, int target) {
  // Ten steps of 0.1 cover the whole way; the last one lands exactly on the end.
  for (int step = 0; step < 10; ++step) {
    // Starts from the slider's present value, so a slide begun partway needs fewer steps: from 0.4
    // to 1 it takes six.
    float value = slider->value() + (target == 0 ? -kSlideStep : kSlideStep);
    // The 1e-4 margin absorbs the rounding of repeated float steps.
    const bool done = target == 0 ? value <= 1e-4f : value >= 1.f - 1e-4f;
    if (done) value = static_cast<float>(target);
    slider->SetValue(value);
    if (done) co_return;
    co_await engine::NextFrame{};
  }
}
