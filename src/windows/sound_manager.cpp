/*
 * Maps sound names to clips and plays them on pooled SoundFx players. Awake claims the single
 * instance and loads soundPaths, then Start indexes the loaded clips by name. PlaySound looks up
 * the name, checks the stored switch and takes a player from the pool. That player returns itself
 * when its time is up, unless StopSound returns it earlier.
 */
#include "windows/sound_manager.hpp"

#include <filesystem>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/require_child.hpp"
#include "engine/store/kv_store.hpp"
#include "windows/object_pool.hpp"
#include "windows/sound_fx.hpp"

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::Awake() {
  if (Instance && Instance != this) {
    // Start tests this flag, so a duplicate that still reaches it does nothing.
    duplicate_ = true;
    node()->Destroy();
    return;
  }
  Instance = this;
  node()->DontDestroyOnLoad();
  soundPool = GetComponent<ObjectPool>();
  if (!soundPool) engine::ReportMissingReference(node(), ".", "ObjectPool");
  for (const std::string& path : soundPaths)
    if (auto clip = engine::Audio::Load(path)) sounds.push_back(std::move(clip));
}

void SoundManager::Start() {
  if (duplicate_) return;
  for (const auto& clip : sounds)
    if (clip) nameToSound[ClipName(*clip)] = clip;
}

void SoundManager::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the live instance.
  if (Instance == this) Instance = nullptr;
}

std::string SoundManager::ClipName(const engine::AudioClip& clip) {
  // Drops folder and extension, so a clip named "sounds/click.wav" gets the key "click". Clips
  // with the same stem share a key, and the one added last wins.
  return std::filesystem::path(clip.name()).stem().string();
}

bool SoundManager::SoundEnabled() {
  return engine::KeyValueStore::Default().GetInt(kSoundEnabledKey, 1) == 1;
}

SoundFx* SoundManager::PlaySound(const std::string& soundName, bool loop) {
  auto it = nameToSound.find(soundName);
  if (it == nameToSound.end()) {
    engine::Log::Warning("SoundManager: no sound named '" + soundName + "'");
    return nullptr;
  }
  return PlaySound(it->second, loop);
}

SoundFx* SoundManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
  if (!SoundEnabled() || !clip || !soundPool) return nullptr;
  engine::Node* obj = soundPool->GetObject();
  auto* fx = obj ? obj->GetComponent<SoundFx>() : nullptr;
  if (!fx) {
    engine::Log::Error("SoundManager: the sound pool's objects have no SoundFx");
    // GetObject has already activated the node, so it goes back rather than staying active and
    // unused.
    if (obj) soundPool->ReturnObject(obj);
    return nullptr;
  }
  fx->Play(clip, loop, static_cast<float>(clip->length()) + kReturnDelay);
  return fx;
}

void SoundManager::StopSound(const std::string& soundName) {
  auto it = nameToSound.find(soundName);
  if (it == nameToSound.end() || !soundPool) return;
  // Compares clips, not names, so the players holding this clip are stopped together.
  for (auto* fx : soundPool->node()->GetComponentsInChildren<SoundFx>())
    if (fx->audioSource && fx->audioSource->clip() == it->second) soundPool->ReturnObject(fx->node());
}

void SoundManager::AddSounds(const std::vector<std::shared_ptr<engine::AudioClip>>& list) {
  for (const auto& clip : list)
    if (clip) nameToSound[ClipName(*clip)] = clip;
}

// Players already running go on, but StopSound can no longer find them by the removed name.
void SoundManager::RemoveSounds(const std::vector<std::shared_ptr<engine::AudioClip>>& list) {
  for (const auto& clip : list)
    if (clip) nameToSound.erase(ClipName(*clip));
}

// Affects later PlaySound calls only; players already running are not stopped.
void SoundManager::SetSoundEnabled(bool soundEnabled) {
  engine::KeyValueStore::Default().SetInt(kSoundEnabledKey, soundEnabled ? 1 : 0);
}

void SoundManager::ToggleSound() {
  auto& store = engine::KeyValueStore::Default();
  store.SetInt(kSoundEnabledKey, 1 - store.GetInt(kSoundEnabledKey, 1));
}
