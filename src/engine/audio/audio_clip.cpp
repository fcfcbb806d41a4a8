/*
 * Builds shared clips from a file, a resource or bytes in memory. Both loaders end in FromBytes,
 * which reads the headers first, so bytes that cannot be understood give null instead of a clip. A
 * backend later stores its decoded form in the clip under its own serial and may correct the
 * length.
 */
#include "engine/audio/audio_clip.hpp"

#include <fstream>
#include <iterator>

#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"

namespace engine {

AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> bytes, SoundInfo info)
    : name_(std::move(name)), bytes_(std::move(bytes)), info_(info) {}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes, std::string name) {
  std::string why;
  auto info = SoundInfo::Read(bytes.data(), bytes.size(), &why);
  if (!info) {
    Log::Error(fmt::format("audio: '{}' cannot be played: {}", name, why));
    return nullptr;
  }
  // The bytes move here only after the headers are read from them; the clip then shares them as
  // const.
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  return std::make_shared<AudioClip>(std::move(name), std::move(shared), *info);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error(fmt::format("audio: no sound file at '{}'", path.string()));
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Log::Error(fmt::format("audio: cannot read '{}'", path.string()));
    return nullptr;
  }
  return FromBytes(std::move(bytes), path.string());
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view path) {
  auto bytes = Resources::LoadBytes(path, {".wav", ".ogg"});
  if (!bytes) {
    Log::Error(fmt::format("audio: no sound resource '{}'", path));
    return nullptr;
  }
  return FromBytes(std::move(*bytes), std::string(path));
}

// A clip starts with serial 0, which no backend has. A serial that does not match gets a static
// empty pointer, so the returned reference stays valid.
const std::shared_ptr<void>& AudioClip::decoded(uint64_t backendSerial) const {
  static const std::shared_ptr<void> kNone;
  return decodedBy_ == backendSerial ? decoded_ : kNone;
}

void AudioClip::SetDecoded(uint64_t backendSerial, std::shared_ptr<void> data, double exactLength) {
  decodedBy_ = backendSerial;
  decoded_ = std::move(data);
  // Zero means the length is unknown and keeps the one from the headers.
  if (exactLength > 0) info_.seconds = exactLength;
}

}  // namespace engine
