/*
 * Numbers backend instances from 1, so serial 0 matches none.
 */
#include "engine/audio/audio_backend.hpp"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> gNextSerial{1};
}

AudioBackend::AudioBackend() : serial_(gNextSerial++) {}

}  // namespace engine
