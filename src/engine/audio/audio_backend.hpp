#pragma once
// Where sounds go: the SDL_mixer device or nowhere (the null backend keeps the same state and timing).
// One backend is chosen when the game starts (Audio::Init) and used through this interface only.
// A voice is one playing sound; its id stays unique, so asking about a voice that has ended (and whose
// mixer channel now plays something else) simply answers "not playing".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"

namespace engine {

using VoiceId = uint32_t;  // 0: no voice

class AudioBackend {
 public:
  AudioBackend();
  virtual ~AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  virtual std::string name() const = 0;
  virtual bool hasDevice() const = 0;
  // Sounds on mixer channels. Volumes are 0..1; Play gives 0 when the sound cannot play.
  virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
  // False once the sound has ended or been stopped, and while it is paused.
  virtual bool IsPlaying(VoiceId voice) = 0;
  virtual bool IsPaused(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;

  // One music track at a time; playing another replaces it.
  virtual bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicPaused(bool paused) = 0;
  virtual bool IsMusicPlaying() = 0;  // false while paused
  virtual bool IsMusicPaused() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // Seconds into the track (within the current pass when it loops); negative when unknown.
  virtual double MusicPosition() = 0;

  // Identifies this backend instance in the clips it decoded.
  uint64_t serial() const { return serial_; }

 private:
  uint64_t serial_;
};

}  // namespace engine
