/*
 * Loads the listed clips into a map by name and plays one of them at a time. The on/off choice
 * lives in the key-value store, so Start and SwitchMusic read it anew, while Stop and Continue
 * write it.
 */
#include "windows/background_music.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/store/kv_store.hpp"
#include "windows/sound_manager.hpp"

BackgroundMusic* BackgroundMusic::Instance = nullptr;

void BackgroundMusic::Awake() {
  auto& store = engine::KeyValueStore::Default();
  // Written only when absent, so a stored 0 survives the next start.
  if (!store.HasKey(SoundManager::kSoundEnabledKey)) store.SetInt(SoundManager::kSoundEnabledKey, 1);
  if (!store.HasKey(kMusicEnabledKey)) store.SetInt(kMusicEnabledKey, 1);
  Instance = this;
  // A clip that fails to load is skipped and does not reach the name map.
  for (const std::string& path : clipPaths)
    if (auto clip = engine::Audio::Load(path)) clipBacks.push_back(std::move(clip));
  for (const auto& clip : clipBacks) clips[SoundManager::ClipName(*clip)] = clip;
}

void BackgroundMusic::Start() {
  if (!MusicEnabled()) Mute();
  if (current) engine::Audio::PlayMusic(current, true);
  SwitchMusic(kGameMusic);
}

void BackgroundMusic::OnDestroy() {
  // An object that is no longer Instance must not stop the music of the one that replaced it.
  if (Instance == this) {
    Instance = nullptr;
    engine::Audio::StopMusic();
  }
}

bool BackgroundMusic::MusicEnabled() {
  return engine::KeyValueStore::Default().GetInt(kMusicEnabledKey, 1) != 0;
}

void BackgroundMusic::Mute() {
  engine::Audio::SetMusicMuted(true);
}

void BackgroundMusic::SwitchMusic(const std::string& name) {
  // With the music off the clip is still started, but muted, and becomes current, so Continue has
  // something to play.
  if (!MusicEnabled()) Mute();
  auto it = clips.find(name);
  if (it == clips.end()) {
    engine::Log::Warning("BackgroundMusic: no music named '" + name + "'");
    return;
  }
  current = it->second;
  engine::Audio::PlayMusic(current, true);
}

void BackgroundMusic::Stop() {
  engine::KeyValueStore::Default().SetInt(kMusicEnabledKey, 0);
  engine::Audio::StopMusic();
}

void BackgroundMusic::Continue() {
  engine::KeyValueStore::Default().SetInt(kMusicEnabledKey, 1);
  engine::Audio::SetMusicMuted(false);
  if (current) engine::Audio::PlayMusic(current, true);
}
