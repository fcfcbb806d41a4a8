/*
 * Plays sounds and music through SDL_mixer and maps voice ids to its channels. Open starts SDL
 * audio and the mixer before an object exists, and the destructor closes both. Play decodes a clip
 * once, takes a free channel and records the pair in voiceChannel_ and channelVoice_; the calls
 * that take a voice id go through ChannelOf, which drops ids whose sound has ended. Music bypasses
 * the channels: one loaded track, with its clip held beside it.
 */
#include "engine/audio/sdl_audio_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {
namespace {
int MixVolume(float volume) {
  if (!(volume > 0)) return 0;
  return static_cast<int>(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; without Ogg support only .ogg clips fail
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error) *error = std::string("SDL_mixer: ") + Mix_GetError();
    // A failed open undoes the earlier steps in reverse, so this call leaves nothing started when
    // it returns null.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  const char* driver = SDL_GetCurrentAudioDriver();
  backend->driver_ = driver ? driver : "?";
  // The mixer may settle on another rate or channel count than the one asked for, so the real
  // values are read back; Decode needs them to work out lengths.
  Mix_QuerySpec(&backend->frequency_, &backend->format_, &backend->outputChannels_);
  Mix_AllocateChannels(kChannels);
  backend->channelVoice_.assign(kChannels, 0);
  return backend;
}

// Playback stops and the music is freed while the mixer is still open; then the steps of Open are
// undone in reverse.
SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  FreeMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::name() const {
  return fmt::format("SDL_mixer ({}, {} Hz, {} channels)", driver_, frequency_, outputChannels_);
}

bool SdlAudioBackend::Decode(const std::shared_ptr<AudioClip>& clip) {
  if (clip->decoded(serial())) return true;
  const auto& bytes = clip->bytes();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands rw over to the mixer, which also frees it when loading fails.
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Error(fmt::format("audio: SDL_mixer cannot decode '{}': {}", clip->name(), Mix_GetError()));
    return false;
  }
  // The decoded length in the device format is exact (the header only says what the file claims).
  const int sampleBytes = (SDL_AUDIO_BITSIZE(format_) / 8) * outputChannels_;
  // alen counts bytes: 176400 bytes of 16-bit stereo, at 4 a frame, are 44100 frames, or 1 s at
  // 44100 Hz. An unknown format gives 0, which leaves the header's length in place.
  const double length =
      sampleBytes > 0 && frequency_ > 0 ? static_cast<double>(chunk->alen) / sampleBytes / frequency_ : 0;
  clip->SetDecoded(serial(), std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk), length);
  return true;
}

VoiceId SdlAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!clip || !Decode(clip)) return 0;
  auto* chunk = static_cast<Mix_Chunk*>(clip->decoded(serial()).get());
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    // Every channel is busy: make room rather than drop the sound.
    int count = Mix_AllocateChannels(-1);
    // Doubling, from 32 to 64 the first time, leaves the running channels playing. channelVoice_
    // grows with it so that the new channels have slots.
    Mix_AllocateChannels(count * 2);
    channelVoice_.resize(static_cast<size_t>(count) * 2, 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
      Log::Warning(fmt::format("audio: no mixer channel for '{}': {}", clip->name(), Mix_GetError()));
      return 0;
    }
  }
  // A channel keeps the volume of its last sound, so each new sound has to set its own.
  Mix_Volume(channel, MixVolume(volume));
  if (static_cast<size_t>(channel) >= channelVoice_.size()) channelVoice_.resize(channel + 1, 0);
  VoiceId id = nextVoice_++;
  if (nextVoice_ == 0) nextVoice_ = 1;
  // The channel's previous voice has ended (the mixer only hands out free channels).
  if (VoiceId old = channelVoice_[channel]) voiceChannel_.erase(old);
  channelVoice_[channel] = id;
  voiceChannel_[id] = channel;
  return id;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end()) return -1;
  int channel = it->second;
  // Mix_Playing is also true for a paused channel, so a paused voice keeps its channel. Once the
  // sound has ended, or the channel belongs to another voice, the stale entry is removed.
  if (channelVoice_[channel] != voice || !Mix_Playing(channel)) {
    voiceChannel_.erase(it);
    return -1;
  }
  return channel;
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) {
  int channel = ChannelOf(voice);
  return channel >= 0 && !Mix_Paused(channel);
}

bool SdlAudioBackend::IsPaused(VoiceId voice) {
  int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Paused(channel);
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  if (paused)
    Mix_Pause(channel);
  else
    Mix_Resume(channel);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioBackend::Stop(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelVoice_[channel] = 0;
  voiceChannel_.erase(voice);
}

void SdlAudioBackend::StopAll() {
  Mix_HaltChannel(-1);
  std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
  voiceChannel_.clear();
}

// The stream reads from the clip's bytes, so the clip is let go only after the stream is freed.
void SdlAudioBackend::FreeMusic() {
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  musicClip_.reset();
}

bool SdlAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  if (!clip) return false;
  // The same clip reuses the stream already loaded and just starts again.
  if (clip != musicClip_) {
    FreeMusic();
    const auto& bytes = clip->bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
      Log::Error(fmt::format("audio: SDL_mixer cannot stream '{}': {}", clip->name(), Mix_GetError()));
      return false;
    }
    // Set only after a successful load, so a clip that failed is tried afresh next time.
    musicClip_ = clip;
  }
  musicLoop_ = loop;
  Mix_VolumeMusic(MixVolume(volume));
  // The music count is the number of passes, so 1 plays once; Mix_PlayChannel counts extra
  // repeats, which is why Play passes 0 for the same thing.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    Log::Error(fmt::format("audio: cannot play music '{}': {}", clip->name(), Mix_GetError()));
    return false;
  }
  return true;
}

// The track stays loaded, so playing the same clip again needs no new load.
void SdlAudioBackend::StopMusic() {
  if (music_) Mix_HaltMusic();
}

void SdlAudioBackend::SetMusicPaused(bool paused) {
  if (!music_) return;
  if (paused)
    Mix_PauseMusic();
  else
    Mix_ResumeMusic();
}

bool SdlAudioBackend::IsMusicPlaying() {
  // Mix_PlayingMusic stays true during a pause, hence the separate test for it.
  return music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SdlAudioBackend::IsMusicPaused() {
  return music_ && Mix_PlayingMusic() && Mix_PausedMusic();
}

void SdlAudioBackend::SetMusicVolume(float volume) {
  Mix_VolumeMusic(MixVolume(volume));
}

double SdlAudioBackend::MusicPosition() {
  if (!music_) return 0;
  double position = Mix_GetMusicPosition(music_);
  if (position < 0) return -1;  // the decoder cannot tell
  double length = Mix_MusicDuration(music_);
  // The position can run on across passes: 65 s into a looping 60 s track gives 5. Without a known
  // length it is returned unwrapped.
  if (musicLoop_ && length > 0) position = std::fmod(position, length);
  return position;
}

}  // namespace engine
