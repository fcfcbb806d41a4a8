/*
 * Packs float samples into a complete WAV image in memory, then writes it out in one call. The Put
 * helpers append the lowest byte first, as RIFF requires, whatever the host's byte order.
 * EncodeWav calls them in file order, so moving a call moves a header field.
 */
#include "wav_file.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace synth {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  // Byte by byte: g++ 12 at -O3 misreads a 4-byte range insert as an overflow.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the data.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * 2));  // bytes per second
  Put16(out, 2);                                // bytes per frame
  Put16(out, 16);                               // bits per sample
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    // NaN has to go before the clamp, which would pass it on to lround.
    const float clamped = std::clamp(std::isfinite(s) ? s : 0.f, -1.f, 1.f);
    // Full scale is symmetric: 1 gives 32767, -1 gives -32767 and 0.5 rounds to 16384.
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.f))));
  }
  return out;
}

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate) {
  const std::vector<uint8_t> bytes = EncodeWav(samples, rate);
  // Without binary mode, Windows would expand each 0x0A byte to two and corrupt the samples.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace synth
