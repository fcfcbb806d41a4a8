/*
 * Registers the audio component with the class registry under its full name.
 */
#include "engine/audio/audio_classes.hpp"

#include "engine/audio/audio_source.hpp"

namespace engine {

void RegisterEngineAudioClasses(ClassRegistry& registry) {
  registry.Register<AudioSource>("engine", "engine.AudioSource");
}

}  // namespace engine
