#pragma once
// The settings panel of the main screen (the main screen's settings button shows and hides it): a music
// switch and a sound switch. Each switch is a button over a slider used as its knob: 0 = off, 1 = on.
// Pressing one flips its setting at once ("music_enabled" through BackgroundMusic, "sound_enabled"
// through SoundManager) and slides the knob over, 0.1 a frame, to the new end (at most ten frames).
// Its nodes, found in Awake: "Content/MusicBtn", "Content/SoundBtn" (Buttons) and under them
// "musicSlider", "soundSlider" (Sliders).
#include "engine/core/component.hpp"
#include "engine/core/task.hpp"

namespace engine {
class Button;
class Slider;
}  // namespace engine

class SettingPopup : public engine::ComponentT<SettingPopup> {
 public:
  static constexpr float kSlideStep = 0.1f;

  SettingPopup() = default;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  void MusicHandler();
  void SoundHandler();

  engine::Button* MusicBtn = nullptr;
  engine::Button* SoundBtn = nullptr;
  engine::Slider* musicSlider = nullptr;
  engine::Slider* soundSlider = nullptr;

 private:
  // Moves the slider by kSlideStep a frame towards `target` (0 or 1) until it gets there.
  engine::Task Slide(engine::Slider* slider, int target);
  void StartSlide(engine::Slider* slider, int target, engine::TaskHandle& handle);
  void ShowStored();

  engine::TaskHandle musicSlide_, soundSlide_;
};
