#pragma once
// A sound that belongs to a node: its clip, volume, loop and mute, and whether it starts by itself when
// the node becomes active (playOnAwake). It stops when its node is deactivated or destroyed. Muting
// keeps it playing, silently. Template properties: "clip" (resource path), "volume", "loop",
// "playOnAwake", "mute".
#include <memory>
#include <string>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioSource : public ComponentT<AudioSource> {
 public:
  AudioSource() = default;

  // A copy takes the settings, not the playing voice.
  static constexpr auto Properties() {
    return std::tuple{
        Property("clip", &AudioSource::clip_, ReadClip),
        Property("volume", &AudioSource::volume_, ReadVolume), Property("loop", &AudioSource::loop_),
        Property("playOnAwake", &AudioSource::playOnAwake), Property("mute", &AudioSource::mute_)};
  }

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);  // stops what was playing
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }  // takes effect on the next Play
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake = true;

  void Play();  // from the start (again)
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;  // false while paused
  bool isPaused() const;
  // Another sound on top (the clip stays), at volume x scale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
  VoiceId voice() const { return voice_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float Effective() const { return mute_ ? 0 : volume_; }
  static void ReadClip(AudioSource& self, const PropertyReader& in, std::string_view key);
  static void ReadVolume(AudioSource& self, const PropertyReader& in, std::string_view key);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  VoiceId voice_ = 0;
};

}  // namespace engine
