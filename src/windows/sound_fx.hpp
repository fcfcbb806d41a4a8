#pragma once
// One pooled sound player: the AudioSource on its node plays one clip and the player goes back to its
// pool when the clip is over. Template: a node with an AudioSource ("playOnAwake": false) and SoundFx.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/task.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundFx : public engine::ComponentT<SoundFx> {
 public:
  SoundFx() = default;

  void Awake() override;

  // Sets the clip and the looping and starts it; the player returns to its pool `returnAfter` seconds
  // (game time) later. Returning earlier (StopSound) ends that wait with the node's deactivation.
  void Play(std::shared_ptr<engine::AudioClip> clip, bool loop, float returnAfter);

  engine::AudioSource* audioSource = nullptr;

 private:
  engine::Task ReturnAfter(float seconds);
};
