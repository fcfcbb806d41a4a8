#pragma once
// A sound as loaded: its file's bytes, what its headers say (rate, channels, length) and the form the
// running backend decoded it into. Clips are shared: the cache, sources and the music all hold the same
// one. Loading a missing or unreadable file gives null and one error naming it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_info.hpp"

namespace engine {

class AudioClip {
 public:
  // The file at a path of the file system.
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& path);
  // A resource path without extension ("Sounds/click"), tried as .wav then .ogg.
  static std::shared_ptr<AudioClip> LoadResource(std::string_view path);
  // Bytes already in memory; `name` says where they came from in messages.
  static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, std::string name);

  const std::string& name() const { return name_; }
  double length() const { return info_.seconds; }
  int frequency() const { return info_.frequency; }
  int channels() const { return info_.channels; }
  SoundFormat format() const { return info_.format; }
  const std::vector<uint8_t>& bytes() const { return *bytes_; }
  const std::shared_ptr<const std::vector<uint8_t>>& sharedBytes() const { return bytes_; }

  // The decoded form kept by a backend (identified by its serial, so a later backend decodes again).
  const std::shared_ptr<void>& decoded(uint64_t backendSerial) const;
  void SetDecoded(uint64_t backendSerial, std::shared_ptr<void> data, double exactLength);

  AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> bytes, SoundInfo info);

 private:
  std::string name_;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  SoundInfo info_;
  uint64_t decodedBy_ = 0;
  std::shared_ptr<void> decoded_;
};

}  // namespace engine
