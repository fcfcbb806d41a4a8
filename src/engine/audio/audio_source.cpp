/*
 * Keeps one voice per component and passes its settings to Audio. Play replaces the current voice,
 * and later calls act on the id kept in voice_. That id outlives a sound that ends by itself; Stop
 * or a new Play resets it. Disabling or destroying the component goes through Stop, so a looping
 * sound does not outlive it.
 */
#include "engine/audio/audio_source.hpp"

#include <nlohmann/json.hpp>

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"

namespace engine {

void AudioSource::ReadClip(AudioSource& self, const PropertyReader& in, std::string_view key) {
  const nlohmann::json* v = in.Find(key);
  if (v->is_string())
    self.SetClip(Audio::Load(v->get<std::string>()));
  else
    in.Bad(key, *v, "a resource path");
}

void AudioSource::ReadVolume(AudioSource& self, const PropertyReader& in, std::string_view key) {
  const nlohmann::json* v = in.Find(key);
  if (v->is_number())
    self.SetVolume(v->get<float>());
  else
    in.Bad(key, *v, "a number 0..1");
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves its sound playing.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // Written as a negation so that NaN fails too and ends as 0; 1.5 becomes 1 and -0.2 becomes 0.
  if (!(volume >= 0 && volume <= 1)) {
    Log::Warning(fmt::format("AudioSource: volume {} is outside 0..1; clamped", volume));
    volume = volume > 1 ? 1.f : 0.f;
  }
  volume_ = volume;
  if (voice_) Audio::SetVoiceVolume(voice_, Effective());
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (voice_) Audio::SetVoiceVolume(voice_, Effective());
}

void AudioSource::Play() {
  Stop();
  if (!clip_) {
    Log::Warning("AudioSource on '" + (node() ? node()->Path() : std::string("?")) +
                 "': Play without a clip");
    return;
  }
  voice_ = Audio::PlayVoice(clip_, Effective(), loop_);
}

void AudioSource::Stop() {
  if (!voice_) return;
  Audio::Stop(voice_);
  voice_ = 0;
}

void AudioSource::Pause() {
  Audio::SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  Audio::SetPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
  return Audio::IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
  return Audio::IsPaused(voice_);
}

// The new voice id is not kept, so Stop, Pause and later volume changes do not reach this sound.
// With volume 0.5 and scale 3 the product 1.5 is clamped to 1.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  Audio::PlayOneShot(clip, mute_ ? 0 : std::clamp(volume_ * volumeScale, 0.f, 1.f));
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
