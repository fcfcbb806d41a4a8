#pragma once
// The sound effects of the game, one manager for the whole run (it survives scene changes): named clips
// played through a pool of sound players (SoundFx) made by the ObjectPool on the same node.
//
//   SoundManager::Instance->PlaySound("ture", false);
//
// Nothing is played while the store's "sound_enabled" is not 1. A player returns to its pool 0.1 s
// after its clip's length (looping sounds too); StopSound returns the players of a clip at once.
// The first manager to wake becomes Instance; a later one destroys its own node.
// Template keys: "sounds", a list of clip resource paths ("Sounds/ture"); a clip's name is the last part
// of its path.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class AudioClip;
}
class ObjectPool;
class SoundFx;

class SoundManager : public engine::ComponentT<SoundManager> {
 public:
  static constexpr const char* kSoundEnabledKey = "sound_enabled";
  // Seconds a player stays out after its clip's length.
  static constexpr float kReturnDelay = 0.1f;

  static SoundManager* Instance;

  SoundManager() = default;

  static constexpr auto Properties() {
    return std::tuple{engine::Property("sounds", &SoundManager::soundPaths)};
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The player playing it, or null when nothing is played (sound off, unknown name, no pool).
  SoundFx* PlaySound(const std::string& soundName, bool loop = false);
  SoundFx* PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop = false);
  void StopSound(const std::string& soundName);
  void AddSounds(const std::vector<std::shared_ptr<engine::AudioClip>>& list);
  void RemoveSounds(const std::vector<std::shared_ptr<engine::AudioClip>>& list);
  // "sound_enabled" = 1 or 0.
  void SetSoundEnabled(bool soundEnabled);
  // "sound_enabled" = 1 - its value.
  void ToggleSound();
  static bool SoundEnabled();

  // The name a clip is known by: the last part of its path, without extension.
  static std::string ClipName(const engine::AudioClip& clip);

  std::vector<std::string> soundPaths;
  std::vector<std::shared_ptr<engine::AudioClip>> sounds;
  std::map<std::string, std::shared_ptr<engine::AudioClip>> nameToSound;
  ObjectPool* soundPool = nullptr;

 private:
  bool duplicate_ = false;
};
