#pragma once
// The game's audio: one backend chosen at start-up, a cache of clips by resource path, one-shot sounds,
// the music track, and the player's sound and music volumes (with mute) applied on top of every voice.
//   Audio::Init(!headless);
//   Audio::PlayOneShot("Sounds/click");
//   Audio::PlayMusic("Music/theme", true);
// Playing before Init starts the null backend (and says so), so nothing ever needs a device; asking
// or stopping before Init needs no backend at all.
// Audio::Shutdown() resets everything (tests start from a clean state with it).
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"

namespace engine {

class Audio {
 public:
  // SDL_mixer when a device is wanted and there is one; the null backend when headless, when
  // SDL_AUDIODRIVER is "dummy" or "none", or when the device cannot be opened. Logs the choice once.
  static void Init(bool wantDevice);
  // Installs a given backend (tests, tools); replaces any running one.
  static void Init(std::unique_ptr<AudioBackend> backend);
  static void Shutdown();
  static bool IsInitialized();
  static AudioBackend& backend();
  static std::string BackendName();
  static bool HasDevice();

  // Clips by resource path, loaded once; null (logged) for a missing or unreadable one.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  static void ClearCache();
  static size_t CacheSize();

  // Sounds. Volumes are 0..1 before the player's sound volume.
  static VoiceId PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1);
  static VoiceId PlayOneShot(std::string_view path, float volume = 1);
  static VoiceId PlayVoice(const std::shared_ptr<AudioClip>& clip, float volume, bool loop);
  static bool IsPlaying(VoiceId voice);
  static bool IsPaused(VoiceId voice);
  static void SetPaused(VoiceId voice, bool paused);
  static void SetVoiceVolume(VoiceId voice, float volume);
  static void Stop(VoiceId voice);
  static void StopAllSounds();
  static void SetSoundVolume(float volume);
  static float SoundVolume();
  static void SetSoundMuted(bool muted);
  static bool SoundMuted();

  // Music: one track, replaced by the next.
  static bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop = true);
  static bool PlayMusic(std::string_view path, bool loop = true);
  static void StopMusic();
  static void PauseMusic();
  static void ResumeMusic();
  static bool IsMusicPlaying();
  static bool IsMusicPaused();
  static double MusicPosition();
  static const std::shared_ptr<AudioClip>& CurrentMusic();
  static void SetMusicVolume(float volume);
  static float MusicVolume();
  static void SetMusicMuted(bool muted);
  static bool MusicMuted();

 private:
  static void ApplySoundVolumes();
  static void ApplyMusicVolume();
};

}  // namespace engine
