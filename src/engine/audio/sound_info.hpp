#pragma once
// What a sound file holds, read from its headers without decoding: the format, the sample rate, the
// channels and the length in seconds. The null backend times its sounds with it, so game logic that
// waits for a sound to end behaves the same with and without a device.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class SoundFormat { Wav, OggVorbis };

class SoundInfo {
 public:
  SoundFormat format = SoundFormat::Wav;
  int frequency = 0;
  int channels = 0;
  int bitsPerSample = 0;  // 0 for compressed formats
  double seconds = 0;

  // Null (and the reason in *error) for anything that is not a readable WAV or Ogg Vorbis file.
  static std::optional<SoundInfo> Read(const uint8_t* data, size_t size, std::string* error);

 private:
  static std::optional<SoundInfo> ReadWav(const uint8_t* data, size_t size, std::string* error);
  static std::optional<SoundInfo> ReadOgg(const uint8_t* data, size_t size, std::string* error);
};

}  // namespace engine
