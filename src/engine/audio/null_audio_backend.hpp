#pragma once
// No device: nothing is heard, but every voice and the music keep their state and end when their clip
// would have ended, on the real-time clock (the engine's real time when there is an engine, so a
// headless run with a stepped clock stays deterministic).
#include <functional>
#include <unordered_map>

#include "engine/audio/audio_backend.hpp"

namespace engine {

class NullAudioBackend : public AudioBackend {
 public:
  // `reason` says why there is no device (logged by Audio::Init); the clock gives seconds.
  explicit NullAudioBackend(std::string reason = "no device", std::function<double()> clock = {});

  std::string name() const override { return "null (" + reason_ + ")"; }
  bool hasDevice() const override { return false; }
  VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
  bool IsPlaying(VoiceId voice) override;
  bool IsPaused(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;

  bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
  void StopMusic() override;
  void SetMusicPaused(bool paused) override;
  bool IsMusicPlaying() override;
  bool IsMusicPaused() override;
  void SetMusicVolume(float volume) override;
  double MusicPosition() override;

  float VolumeOf(VoiceId voice) const;  // tests read what a device would have been told
  float musicVolume() const { return music_.volume; }
  size_t voiceCount();

 private:
  struct Voice {
    double length = 0;
    double startedAt = 0;
    double pausedAt = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    bool active = false;
  };
  double Now() const;
  // Seconds played so far (pauses excluded); false once it has ended.
  bool Alive(const Voice& v, double* played) const;
  void SetPaused(Voice& v, bool paused);

  std::string reason_;
  std::function<double()> clock_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  Voice music_;
};

}  // namespace engine
