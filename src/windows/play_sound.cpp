/*
 * Forwards play, loop and stop requests from a node to SoundManager, with NameOf settling the
 * sound name for each request. Without a SoundManager instance the requests do nothing.
 */
#include "windows/play_sound.hpp"

#include "engine/core/log.hpp"
#include "engine/render/property_reader.hpp"
#include "engine/ui/button.hpp"
#include "windows/sound_manager.hpp"

void PlaySound::Start() {
  if (!playOnClick) return;
  // The listener reads the sound field at the time of the click, so a later change to it takes
  // effect.
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener([this] { Play(sound); });
  else
    engine::Log::Warning("PlaySound on " + node()->Path() + ": playOnClick without a Button");
}

std::string PlaySound::NameOf(const std::string& soundName) const {
  return soundName.empty() ? node()->name() : soundName;
}

void PlaySound::Play(const std::string& soundName) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(NameOf(soundName), false);
}

void PlaySound::PlayLooped(const std::string& soundName) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(NameOf(soundName), true);
}

void PlaySound::Stop(const std::string& soundName) {
  if (SoundManager::Instance) SoundManager::Instance->StopSound(NameOf(soundName));
}
