/*
 * Plays sounds and music through one AudioBackend, either SDL or a silent one, with the volume and
 * mute settings kept here. Clips come from a cache keyed by path; PlayVoice and PlayMusic work out
 * the effective volume before it reaches the backend, and the volume and mute setters push changes
 * to what is already playing. Playing a clip or asking for the backend's name or device starts a
 * silent backend if none exists, so Init has to come first for real output. Stopping, pausing and
 * playback queries work without one.
 */
#include "engine/audio/audio.hpp"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "engine/audio/null_audio_backend.hpp"
#include "engine/audio/sdl_audio_backend.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
struct State {
  std::unique_ptr<AudioBackend> backend;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
  std::unordered_map<VoiceId, float> voiceVolumes;  // the volume each voice asked for
  // Held for CurrentMusic(); cleared by Init, Shutdown and StopMusic, not when the piece ends by
  // itself.
  std::shared_ptr<AudioClip> music;
  float soundVolume = 1, musicVolume = 1;
  bool soundMuted = false, musicMuted = false;
};

State& S() {
  static State state;
  return state;
}

// Values out of range are logged and clamped, not refused: 1.5 becomes 1, -0.2 becomes 0.
float Clamp01(float v, const char* what) {
  if (v >= 0 && v <= 1) return v;
  Log::Warning(fmt::format("audio: {} {} is outside 0..1; clamped", what, v));
  return v > 1 ? 1.f : 0.f;  // NaN reads as silence
}

// The backend if one has started: asking or stopping never needs to start one.
AudioBackend* Running() {
  return S().backend.get();
}

// The SDL drivers that mean "no sound wanted".
bool SilentDriverRequested() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (!driver) return false;
  std::string d = driver;
  // The lambda takes unsigned char because std::tolower is undefined for negative char values
  // other than EOF.
  std::transform(d.begin(), d.end(), d.begin(), [](unsigned char c) { return std::tolower(c); });
  return d == "dummy" || d == "none" || d == "null";
}
}  // namespace

void Audio::Init(bool wantDevice) {
  // Only this overload refuses a second start; the one taking a backend replaces the running one.
  if (S().backend) {
    Log::Warning("audio: already started with " + S().backend->name() + "; Init ignored");
    return;
  }
  std::unique_ptr<AudioBackend> backend;
  if (!wantDevice) {
    backend = std::make_unique<NullAudioBackend>("headless");
  } else if (SilentDriverRequested()) {
    backend =
        std::make_unique<NullAudioBackend>(std::string("SDL_AUDIODRIVER=") + std::getenv("SDL_AUDIODRIVER"));
  } else {
    std::string error;
    backend = SdlAudioBackend::Open(&error);
    if (!backend) {
      Log::Warning("audio: no device (" + error + "); playing silently");
      backend = std::make_unique<NullAudioBackend>("no device");
    }
  }
  Init(std::move(backend));
}

void Audio::Init(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  State& s = S();
  // The old backend is silenced before it is replaced. Volume settings, mutes and cached clips
  // carry over to the new one.
  if (s.backend) {
    s.backend->StopAll();
    s.backend->StopMusic();
  }
  // These voice ids were handed out by the old backend, so they must not be used to address voices
  // of the new one.
  s.voiceVolumes.clear();
  s.music.reset();
  s.backend = std::move(backend);
  Log::Info("audio: " + s.backend->name());
  // The new backend has not been given the music volume yet; sound volumes go along with each
  // Play.
  ApplyMusicVolume();
}

void Audio::Shutdown() {
  State& s = S();
  if (s.backend) {
    s.backend->StopAll();
    s.backend->StopMusic();
  }
  s.music.reset();
  s.cache.clear();
  s.voiceVolumes.clear();
  s.backend.reset();
  // Back to the initial values, so settings from before do not leak into a later Init.
  s.soundVolume = s.musicVolume = 1;
  s.soundMuted = s.musicMuted = false;
}

bool Audio::IsInitialized() {
  return S().backend != nullptr;
}

AudioBackend& Audio::backend() {
  State& s = S();
  // A later Init(bool) finds this backend and is ignored, so a sound played too early keeps the
  // run silent until Shutdown or an Init that is given a backend.
  if (!s.backend) {
    Log::Info("audio: used before Init; starting without a device");
    Init(std::make_unique<NullAudioBackend>("not started"));
  }
  return *s.backend;
}

std::string Audio::BackendName() {
  return backend().name();
}
bool Audio::HasDevice() {
  return backend().hasDevice();
}

std::shared_ptr<AudioClip> Audio::Load(std::string_view path) {
  State& s = S();
  std::string key(path);
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  auto clip = AudioClip::LoadResource(path);
  if (clip) s.cache.emplace(std::move(key), clip);  // a missing one is asked for again next time
  return clip;
}

// Clips still referenced elsewhere stay alive through their shared_ptr; the next Load of the same
// path reads the resource again.
void Audio::ClearCache() {
  S().cache.clear();
}
size_t Audio::CacheSize() {
  return S().cache.size();
}

// --- sounds ----------------------------------------------------------------------------------------

VoiceId Audio::PlayVoice(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  State& s = S();
  volume = Clamp01(volume, "volume");
  AudioBackend& b = backend();
  // Forget voices that have ended, so the table only holds what is playing.
  std::erase_if(s.voiceVolumes,
                [&b](auto& entry) { return !b.IsPlaying(entry.first) && !b.IsPaused(entry.first); });
  // A volume of 0.5 with a sound volume of 0.5 plays at 0.25. While muted the voice is still
  // started, at volume 0, so that unmuting can bring it back.
  float effective = s.soundMuted ? 0 : volume * s.soundVolume;
  VoiceId id = b.Play(clip, effective, loop);
  // Keeps the requested volume, not the effective one, so later changes are computed from it and
  // do not accumulate. An id of 0 is not recorded, as the other calls treat 0 as no voice.
  if (id) s.voiceVolumes[id] = volume;
  return id;
}

VoiceId Audio::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  return PlayVoice(clip, volume, false);
}

VoiceId Audio::PlayOneShot(std::string_view path, float volume) {
  return PlayOneShot(Load(path), volume);
}

bool Audio::IsPlaying(VoiceId voice) {
  return voice && Running() && Running()->IsPlaying(voice);
}
bool Audio::IsPaused(VoiceId voice) {
  return voice && Running() && Running()->IsPaused(voice);
}

void Audio::SetPaused(VoiceId voice, bool paused) {
  if (voice && Running()) Running()->SetPaused(voice, paused);
}

void Audio::SetVoiceVolume(VoiceId voice, float volume) {
  if (!voice || !Running()) return;
  State& s = S();
  volume = Clamp01(volume, "volume");
  auto it = s.voiceVolumes.find(voice);
  // A voice that was stopped or already forgotten is not in the table, and the call has no effect.
  if (it == s.voiceVolumes.end()) return;
  it->second = volume;
  Running()->SetVolume(voice, s.soundMuted ? 0 : volume * s.soundVolume);
}

void Audio::Stop(VoiceId voice) {
  if (!voice || !Running()) return;
  Running()->Stop(voice);
  S().voiceVolumes.erase(voice);
}

void Audio::StopAllSounds() {
  if (Running()) Running()->StopAll();
  S().voiceVolumes.clear();
}

// Recomputes each recorded voice from its requested volume: for a request of 0.8, raising the
// sound volume from 0.5 to 1 moves it from 0.4 to 0.8.
void Audio::ApplySoundVolumes() {
  State& s = S();
  if (!s.backend) return;
  for (auto& [voice, volume] : s.voiceVolumes)
    s.backend->SetVolume(voice, s.soundMuted ? 0 : volume * s.soundVolume);
}

void Audio::SetSoundVolume(float volume) {
  S().soundVolume = Clamp01(volume, "sound volume");
  ApplySoundVolumes();
}
float Audio::SoundVolume() {
  return S().soundVolume;
}

void Audio::SetSoundMuted(bool muted) {
  S().soundMuted = muted;
  ApplySoundVolumes();
}
bool Audio::SoundMuted() {
  return S().soundMuted;
}

// --- music -------------------------------------------------------------------------------------------

void Audio::ApplyMusicVolume() {
  State& s = S();
  if (s.backend) s.backend->SetMusicVolume(s.musicMuted ? 0 : s.musicVolume);
}

bool Audio::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
  if (!clip) return false;
  State& s = S();
  // backend() may have to start one, and that Init clears s.music, so the clip is recorded
  // afterwards. If the backend refuses the clip, the previous one stays recorded.
  if (!backend().PlayMusic(clip, loop, s.musicMuted ? 0 : s.musicVolume)) return false;
  s.music = clip;
  return true;
}

bool Audio::PlayMusic(std::string_view path, bool loop) {
  return PlayMusic(Load(path), loop);
}

void Audio::StopMusic() {
  if (Running()) Running()->StopMusic();
  S().music.reset();
}

void Audio::PauseMusic() {
  if (Running()) Running()->SetMusicPaused(true);
}
void Audio::ResumeMusic() {
  if (Running()) Running()->SetMusicPaused(false);
}
bool Audio::IsMusicPlaying() {
  return Running() && Running()->IsMusicPlaying();
}
bool Audio::IsMusicPaused() {
  return Running() && Running()->IsMusicPaused();
}
double Audio::MusicPosition() {
  return Running() ? Running()->MusicPosition() : 0;
}
const std::shared_ptr<AudioClip>& Audio::CurrentMusic() {
  return S().music;
}

void Audio::SetMusicVolume(float volume) {
  S().musicVolume = Clamp01(volume, "music volume");
  ApplyMusicVolume();
}
float Audio::MusicVolume() {
  return S().musicVolume;
}

// Muting sends volume 0 and leaves musicVolume as set, so unmuting restores it.
void Audio::SetMusicMuted(bool muted) {
  S().musicMuted = muted;
  ApplyMusicVolume();
}
bool Audio::MusicMuted() {
  return S().musicMuted;
}

}  // namespace engine
