/*
 * Simulates playback by arithmetic on start times; nothing runs in the background. Each voice
 * stores when it started, and Alive works out from the clock, at the moment of asking, how far it
 * is and whether it has ended. Music is one more Voice kept outside the table, under the same
 * rules. Ended voices can stay in the table until the next Play, so finding an entry does not mean
 * that it still plays.
 */
#include "engine/audio/null_audio_backend.hpp"

#include <chrono>
#include <cmath>

#include "engine/core/engine.hpp"

namespace engine {

NullAudioBackend::NullAudioBackend(std::string reason, std::function<double()> clock)
    : reason_(std::move(reason)), clock_(std::move(clock)) {}

double NullAudioBackend::Now() const {
  if (clock_) return clock_();
  if (Engine::Current()) return Engine::Current()->realtimeSinceStartup();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool NullAudioBackend::Alive(const Voice& v, double* played) const {
  if (!v.active) return false;
  // A paused voice is measured at the moment of its pause, so it cannot end while paused.
  double t = (v.paused ? v.pausedAt : Now()) - v.startedAt;
  // A loop never ends by itself; 2.5 s into a 1 s clip gives 0.5. A zero length gives 0, because
  // fmod by zero is NaN.
  if (v.loop) {
    *played = v.length > 0 ? std::fmod(t, v.length) : 0;
    return true;
  }
  *played = t;
  return t < v.length;
}

void NullAudioBackend::SetPaused(Voice& v, bool paused) {
  if (!v.active || v.paused == paused) return;
  double now = Now();
  if (paused) {
    v.pausedAt = now;
  } else {
    // Started at 10, paused at 12 and resumed at 15: the start moves to 13, so 2 s still count as
    // played.
    v.startedAt += now - v.pausedAt;  // the pause does not count as played time
  }
  v.paused = paused;
}

VoiceId NullAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  // Ended voices are forgotten here, so the table stays as small as what is playing.
  std::erase_if(voices_, [this](auto& entry) {
    double played;
    return !Alive(entry.second, &played);
  });
  VoiceId id = nextVoice_++;
  // After wrapping round, 0 is skipped because it means no voice.
  if (nextVoice_ == 0) nextVoice_ = 1;
  voices_[id] = Voice{clip->length(), Now(), 0, volume, loop, false, true};
  return id;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) {
  auto it = voices_.find(voice);
  double played;
  return it != voices_.end() && !it->second.paused && Alive(it->second, &played);
}

bool NullAudioBackend::IsPaused(VoiceId voice) {
  auto it = voices_.find(voice);
  double played;
  return it != voices_.end() && it->second.paused && Alive(it->second, &played);
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) SetPaused(it->second, paused);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

float NullAudioBackend::VolumeOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second.volume;
}

void NullAudioBackend::Stop(VoiceId voice) {
  voices_.erase(voice);
}

void NullAudioBackend::StopAll() {
  voices_.clear();
}

size_t NullAudioBackend::voiceCount() {
  double played;
  size_t n = 0;
  for (auto& [id, v] : voices_)
    if (Alive(v, &played)) ++n;
  return n;
}

bool NullAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  if (!clip) return false;
  // Overwriting the whole Voice also clears a pause left by the previous track.
  music_ = Voice{clip->length(), Now(), 0, volume, loop, false, true};
  return true;
}

void NullAudioBackend::StopMusic() {
  music_.active = false;
}

void NullAudioBackend::SetMusicPaused(bool paused) {
  SetPaused(music_, paused);
}

bool NullAudioBackend::IsMusicPlaying() {
  double played;
  return !music_.paused && Alive(music_, &played);
}

bool NullAudioBackend::IsMusicPaused() {
  double played;
  return music_.paused && Alive(music_, &played);
}

void NullAudioBackend::SetMusicVolume(float volume) {
  music_.volume = volume;
}

double NullAudioBackend::MusicPosition() {
  double played;
  // Alive leaves `played` unset for an inactive voice, so it is read only after a true result.
  if (!Alive(music_, &played)) return 0;
  return played;
}

}  // namespace engine
