#pragma once
// Sounds made by the tests: a WAV of a sine tone (by default with an odd-sized chunk before its data,
// as editors write them; SDL_mixer's music streamer cannot skip such a chunk, the sound loader can), the
// headers of an Ogg Vorbis stream, and a scratch folder to put them in.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace audio_test {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
inline void PutText(std::vector<uint8_t>& out, const char* text) {
  for (const char* p = text; *p; ++p) out.push_back(static_cast<uint8_t>(*p));
}

inline std::vector<uint8_t> MakeWav(double seconds, int rate = 22050, int channels = 1,
                                    bool oddChunk = true) {
  const auto frames = static_cast<uint32_t>(std::lround(seconds * rate));
  const uint32_t dataBytes = frames * channels * 2;
  std::vector<uint8_t> out;
  PutText(out, "RIFF");
  Put32(out, 4 + (8 + 16) + (oddChunk ? 8 + 4 : 0) + (8 + dataBytes));
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, channels);
  Put32(out, rate);
  Put32(out, rate * channels * 2);
  Put16(out, channels * 2);
  Put16(out, 16);
  if (oddChunk) {
    PutText(out, "LIST");  // three bytes and a pad byte
    Put32(out, 3);
    PutText(out, "abc");
    out.push_back(0);
  }
  PutText(out, "data");
  Put32(out, dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    auto sample = static_cast<int16_t>(std::lround(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate)));
    for (int c = 0; c < channels; ++c) Put16(out, static_cast<uint16_t>(sample));
  }
  return out;
}

// An Ogg page holding one packet (the checksum is left zero: only the headers are read).
inline void PutOggPage(std::vector<uint8_t>& out, uint64_t granule, const std::vector<uint8_t>& packet) {
  PutText(out, "OggS");
  out.push_back(0);
  out.push_back(granule == 0 ? 2 : 4);
  Put32(out, static_cast<uint32_t>(granule));
  Put32(out, static_cast<uint32_t>(granule >> 32));
  Put32(out, 1234);
  Put32(out, 0);
  Put32(out, 0);
  out.push_back(1);
  out.push_back(static_cast<uint8_t>(packet.size()));
  out.insert(out.end(), packet.begin(), packet.end());
}

inline std::vector<uint8_t> MakeOggHeaders(int rate, int channels, uint64_t totalSamples) {
  std::vector<uint8_t> id{1};
  PutText(id, "vorbis");
  Put32(id, 0);
  id.push_back(static_cast<uint8_t>(channels));
  Put32(id, rate);
  for (int i = 0; i < 3; ++i) Put32(id, 0);
  id.push_back(0xB8);
  id.push_back(1);
  std::vector<uint8_t> out;
  PutOggPage(out, 0, id);
  PutOggPage(out, totalSamples, {1, 2, 3, 4});
  return out;
}

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("audio_test-" + std::to_string(getpid()) + "-" + name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace audio_test
