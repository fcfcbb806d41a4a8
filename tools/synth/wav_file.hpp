#pragma once
// Writes mono 16-bit PCM WAV files: a RIFF header, a 16-byte "fmt " chunk and one "data" chunk. Every
// chunk has an even size (two bytes per sample), which SDL_mixer's music loader insists on.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

// Samples in -1..1 (clamped) written at `rate` Hz. False when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate = kSampleRate);
// The bytes WriteWav would write.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate = kSampleRate);

}  // namespace synth
