#pragma once
// A small component for scene controls: plays, loops or stops a named sound through SoundManager. An
// empty name means the name of its own node. With "playOnClick" set, a click of the Button on the same
// node plays "sound" once. Template keys: "sound" (default empty), "playOnClick" (default false).
#include <string>

#include "engine/core/component.hpp"

class PlaySound : public engine::ComponentT<PlaySound> {
 public:
  static constexpr auto Properties() {
    return std::tuple{engine::Property("sound", &PlaySound::sound),
                      engine::Property("playOnClick", &PlaySound::playOnClick)};
  }
  void Start() override;

  void Play(const std::string& soundName = "");
  void PlayLooped(const std::string& soundName = "");
  void Stop(const std::string& soundName = "");

  std::string sound;
  bool playOnClick = false;

 private:
  std::string NameOf(const std::string& soundName) const;
};
