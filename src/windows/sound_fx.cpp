/*
 * Plays a clip on the node's AudioSource and starts a timed wait that gives the node back to its
 * pool, or just deactivates it when it has no pool.
 */
#include "windows/sound_fx.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/resources/require_child.hpp"
#include "windows/object_pool.hpp"
#include "windows/pooled_object.hpp"

void SoundFx::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) engine::ReportMissingReference(node(), ".", "engine.AudioSource");
}

void SoundFx::Play(std::shared_ptr<engine::AudioClip> clip, bool loop, float returnAfter) {
  if (!audioSource) return;
  audioSource->SetClip(std::move(clip));
  audioSource->SetLoop(loop);
  audioSource->Play();
  // Ends the wait of an earlier Play, which could otherwise return the player in the middle of
  // this clip.
  StopAllCoroutines();
  StartCoroutine(ReturnAfter(returnAfter));
}

engine::Task SoundFx::ReturnAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  auto* pooled = GetComponent<PooledObject>();
  if (pooled && pooled->pool)
    pooled->pool->ReturnObject(node());
  else
    node()->SetActive(false);
}
