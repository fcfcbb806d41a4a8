#pragma once
// The background music, one for the run: named music clips played, looping, on the engine's music
// track (SDL_mixer streams it), muted while the store's "music_enabled" is 0.
//
// Awake writes "sound_enabled" = 1 and "music_enabled" = 1 when absent and becomes Instance; Start
// mutes when the music is off, then switches to "BGM_Game". Stop() turns the music off and remembers it
// (0); Continue() turns it on (1), unmutes and plays the current clip from its start.
// Template keys: "clipBacks", a list of clip resource paths ("Sounds/BGM_Game").
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class AudioClip;
}

class BackgroundMusic : public engine::ComponentT<BackgroundMusic> {
 public:
  static constexpr const char* kMusicEnabledKey = "music_enabled";
  static constexpr const char* kGameMusic = "BGM_Game";

  static BackgroundMusic* Instance;

  BackgroundMusic() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("clipBacks", &BackgroundMusic::clipPaths)};
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SwitchMusic(const std::string& name);
  void Stop();
  void Continue();
  static bool MusicEnabled();

  std::vector<std::string> clipPaths;
  std::vector<std::shared_ptr<engine::AudioClip>> clipBacks;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
  // The clip the music track plays (or would play, while stopped).
  std::shared_ptr<engine::AudioClip> current;

 private:
  void Mute();
};
