#pragma once
// The real device through SDL_mixer: 44.1 kHz stereo, 32 mixer channels for sounds (more are added when
// they are all busy) and the music stream. Clips are decoded once per backend into mixer chunks.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"

struct _Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kChannels = 32;

  // Opens the audio subsystem and the mixer; null (and the reason in *error) when there is no device.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
  ~SdlAudioBackend() override;

  std::string name() const override;
  bool hasDevice() const override { return true; }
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

 private:
  SdlAudioBackend() = default;
  // The channel a voice still owns, or -1 once it has ended or lost its channel.
  int ChannelOf(VoiceId voice);
  bool Decode(const std::shared_ptr<AudioClip>& clip);
  void FreeMusic();

  std::string driver_;
  int frequency_ = 0, outputChannels_ = 0;
  unsigned short format_ = 0;
  std::vector<VoiceId> channelVoice_;  // the voice each mixer channel was last given
  std::unordered_map<VoiceId, int> voiceChannel_;
  VoiceId nextVoice_ = 1;
  _Mix_Music* music_ = nullptr;
  std::shared_ptr<AudioClip> musicClip_;  // its bytes feed the music stream
  bool musicLoop_ = false;
};

}  // namespace engine
