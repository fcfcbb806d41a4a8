/*
 * Reads the rate, channel count and length of a WAV or Ogg Vorbis sound without decoding it. Read
 * picks the parser by the leading bytes, not by a file name. ReadWav walks the chunks forward to
 * the data chunk, while ReadOgg takes the format from the first page and the length from the last
 * usable one. A failure gives nullopt, with the reason in *error when the caller passed one.
 */
#include "engine/audio/sound_info.hpp"

#include <cstring>

namespace engine {
namespace {
// Little-endian whatever the host: bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by 24
// would not fit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) {
  return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}

std::optional<SoundInfo> Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}
}  // namespace

std::optional<SoundInfo> SoundInfo::Read(const uint8_t* data, size_t size, std::string* error) {
  if (!data || size < 12) return Fail(error, "too short to be a sound");
  if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return ReadWav(data, size, error);
  if (std::memcmp(data, "OggS", 4) == 0) return ReadOgg(data, size, error);
  return Fail(error, "neither a WAV nor an Ogg Vorbis sound");
}

std::optional<SoundInfo> SoundInfo::ReadWav(const uint8_t* data, size_t size, std::string* error) {
  SoundInfo info;
  uint32_t blockAlign = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    const uint32_t length = U32(chunk + 4);
    const size_t body = pos + 8;
    // Cannot wrap below zero, because the loop condition keeps body within size.
    const size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || available < 16) return Fail(error, "WAV format chunk is cut short");
      const uint16_t tag = U16(data + body);
      if (tag != 1 && tag != 3 && tag != 0xFFFE) return Fail(error, "WAV data is not PCM");
      info.channels = U16(data + body + 2);
      info.frequency = static_cast<int>(U32(data + body + 4));
      blockAlign = U16(data + body + 12);
      info.bitsPerSample = U16(data + body + 14);
      if (info.channels <= 0 || info.frequency <= 0 || blockAlign == 0)
        return Fail(error, "WAV format has no channels, rate or frame size");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "WAV data comes before its format");
      // A truncated file plays what it has.
      const size_t bytes = length < available ? length : available;
      // The integer division drops an incomplete last frame: 176402 bytes at 4 a frame are 44100
      // frames, or 1 s at 44100 Hz.
      info.seconds = static_cast<double>(bytes / blockAlign) / info.frequency;
      info.format = SoundFormat::Wav;
      return info;
    }
    // A chunk that claims more than is left ends the search, since no chunk can follow it.
    if (length > available) break;
    // A length of 5 moves pos by 8 + 6.
    pos = body + length + (length & 1);  // chunks are padded to an even size
  }
  return Fail(error, haveFormat ? "WAV has no data chunk" : "WAV has no format chunk");
}

std::optional<SoundInfo> SoundInfo::ReadOgg(const uint8_t* data, size_t size, std::string* error) {
  // First page: the Vorbis identification packet. Last page: the granule position, which counts the
  // samples decoded up to its end.
  if (size < 27) return Fail(error, "Ogg page is cut short");
  const size_t segments = data[26];
  const size_t payload = 27 + segments;
  // The fields read below reach up to byte 15 of the packet, hence the 16.
  if (payload + 16 > size) return Fail(error, "Ogg page is cut short");
  const uint8_t* id = data + payload;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return Fail(error, "Ogg stream is not Vorbis");
  SoundInfo info;
  info.format = SoundFormat::OggVorbis;
  info.channels = id[11];
  info.frequency = static_cast<int>(U32(id + 12));
  if (info.channels <= 0 || info.frequency <= 0) return Fail(error, "Vorbis header has no channels or rate");
  // Scans back from the last offset where a 27-byte page header fits, so the granule read stays in
  // bounds and the last page is met first. The test comes before the decrement, so offset 0 is
  // tried too.
  for (size_t at = size - 27 + 1; at-- > 0;) {
    if (std::memcmp(data + at, "OggS", 4) != 0) continue;
    const uint64_t granule = U64(data + at + 6);
    if (granule == ~uint64_t{0}) continue;  // a page where no packet ends
    // A granule of 88200 at 44100 Hz gives 2 s.
    info.seconds = static_cast<double>(granule) / info.frequency;
    return info;
  }
  return Fail(error, "Ogg stream has no last page");
}

}  // namespace engine
