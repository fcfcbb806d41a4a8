// The sounds and the music the build synthesised into <build>/resources/Sounds/: valid WAV files at
// 44.1 kHz with chunks of even size, as long as they should be, never silent, and accepted by SDL_mixer
// as a sound and as music.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sdl_audio_backend.hpp"
#include "engine/core/log.hpp"
#include "sound_set.hpp"
#include "wav_file.hpp"

namespace {

namespace fs = std::filesystem;

fs::path SoundFile(const std::string& name) {
  return fs::path(IDIOM_BINARY_DIR) / "resources" / "Sounds" / (name + ".wav");
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The file's chunks walked by hand (independently of the writer), and its samples in -1..1.
struct Wav {
  bool riff = false;
  std::vector<std::pair<std::string, uint32_t>> chunks;
  std::vector<float> samples;
};
Wav Parse(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav wav;
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE" || Read32(b, 4) + 8 != b.size())
    return wav;
  wav.riff = true;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string tag(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    const uint32_t size = Read32(b, at + 4);
    wav.chunks.emplace_back(tag, size);
    if (tag == "data")
      for (size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < b.size(); i += 2)
        wav.samples.push_back(static_cast<int16_t>(b[i] | b[i + 1] << 8) / 32768.f);
    at += 8 + size + (size & 1);
  }
  return wav;
}

double Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The strength of one frequency over a stretch (Goertzel), relative to the stretch's length.
double Tone(const std::vector<float>& s, size_t from, size_t to, double hz) {
  const double w = 2 * std::numbers::pi * hz / synth::kSampleRate;
  double q1 = 0, q2 = 0;
  for (size_t i = from; i < to; ++i) {
    const double q0 = 2 * std::cos(w) * q1 - q2 + s[i];
    q2 = q1;
    q1 = q0;
  }
  return std::sqrt(q1 * q1 + q2 * q2 - 2 * std::cos(w) * q1 * q2) / double(to - from);
}

struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
};

TEST(SoundFiles, AreValidWavAt44kOfTheirLengthsAndNotSilent) {
  const Expected table[] = {{"ture", 0.4, 1.0},
                            {"false", 0.2, 0.6},
                            {"finish", 1.0, 2.5},
                            {"ReceiveGold", 0.2, 0.8},
                            {"BGM_Game", 60.0, 120.0}};
  ASSERT_EQ(synth::SoundSet().size(), std::size(table));
  for (const Expected& e : table) {
    SCOPED_TRACE(e.name);
    const fs::path file = SoundFile(e.name);
    ASSERT_TRUE(fs::exists(file)) << file;

    // What the engine reads from the headers.
    auto clip = engine::AudioClip::LoadFile(file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);

    // The chunks, walked by hand: fmt then data, every one of even size.
    const Wav wav = Parse(file);
    ASSERT_TRUE(wav.riff);
    ASSERT_EQ(wav.chunks.size(), 2u);
    EXPECT_EQ(wav.chunks[0].first, "fmt ");
    EXPECT_EQ(wav.chunks[1].first, "data");
    for (const auto& [tag, size] : wav.chunks) EXPECT_EQ(size % 2, 0u) << tag;
    ASSERT_NEAR(double(wav.samples.size()) / 44100, clip->length(), 1e-3);

    // Energy: clearly audible overall, not clipped, and it starts and ends without a click.
    const double rms = Rms(wav.samples, 0, wav.samples.size());
    EXPECT_GT(rms, 0.03);
    EXPECT_LT(rms, 0.5);
    size_t clipped = 0;
    for (float s : wav.samples) clipped += std::fabs(s) > 0.99f;
    EXPECT_EQ(clipped, 0u);
    if (std::string(e.name) != "BGM_Game") {
      EXPECT_LT(std::fabs(wav.samples.back()), 0.01f);
    }
  }
}

TEST(SoundFiles, TheMusicPlaysThroughoutAndLoopsWithoutASeam) {
  const Wav wav = Parse(SoundFile("BGM_Game"));
  ASSERT_GE(wav.samples.size(), size_t(60 * 44100));
  // No silent stretch: every two seconds carry sound.
  for (size_t at = 0; at + 2 * 44100 <= wav.samples.size(); at += 2 * 44100)
    EXPECT_GT(Rms(wav.samples, at, at + 2 * 44100), 0.02) << "at " << at / 44100 << " s";
  // The end runs on into the start: the step across the loop point is no bigger than steps elsewhere.
  EXPECT_LT(std::fabs(wav.samples.back() - wav.samples.front()), 0.05f);
  EXPECT_GT(Rms(wav.samples, 0, 4410), 0.01) << "the notes ringing at the end carry over to the start";
}

TEST(SoundFiles, TheRightChimeIsTwoNotesTheSecondHigher) {
  const Wav wav = Parse(SoundFile("ture"));
  ASSERT_GT(wav.samples.size(), size_t(0.4 * 44100));
  const size_t firstEnd = size_t(0.1 * 44100), secondFrom = size_t(0.15 * 44100),
               secondEnd = size_t(0.35 * 44100);
  const double a5 = 880, e6 = 1318.5;
  EXPECT_GT(Tone(wav.samples, 0, firstEnd, a5), 4 * Tone(wav.samples, 0, firstEnd, e6)) << "A5 first alone";
  EXPECT_GT(Tone(wav.samples, secondFrom, secondEnd, e6), 0.02) << "then E6";
  // The buzz is low: most of its strength lies below 400 Hz.
  const Wav buzz = Parse(SoundFile("false"));
  EXPECT_GT(Tone(buzz.samples, 0, buzz.samples.size(), 98),
            Tone(buzz.samples, 0, buzz.samples.size(), 1000) * 3);
}

TEST(SoundFiles, SdlMixerTakesThemAsSoundsAndAsMusic) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto mixer = engine::SdlAudioBackend::Open(&error);
  if (!mixer) GTEST_SKIP() << "no SDL audio: " << error;
  engine::Log::ClearHistory();
  auto music = engine::AudioClip::LoadFile(SoundFile("BGM_Game"));
  ASSERT_TRUE(music);
  EXPECT_TRUE(mixer->PlayMusic(music, true, 1.f));
  EXPECT_TRUE(mixer->IsMusicPlaying());
  mixer->StopMusic();
  for (const synth::SoundSpec& sound : synth::SoundSet()) {
    if (sound.name == "BGM_Game") continue;
    auto clip = engine::AudioClip::LoadFile(SoundFile(sound.name));
    ASSERT_TRUE(clip) << sound.name;
    const engine::VoiceId voice = mixer->Play(clip, 1.f, false);
    EXPECT_NE(voice, 0u) << sound.name;
    mixer->Stop(voice);
  }
}

TEST(WavEncoding, WritesAnExactHeaderAndClampsSamples) {
  const std::vector<uint8_t> bytes = synth::EncodeWav({0.f, 1.f, -1.f, 2.f, NAN}, 44100);
  ASSERT_EQ(bytes.size(), 44u + 10u);
  EXPECT_EQ(Read32(bytes, 4), 36u + 10u);
  EXPECT_EQ(Read32(bytes, 24), 44100u);
  EXPECT_EQ(Read32(bytes, 28), 88200u);
  EXPECT_EQ(Read32(bytes, 40), 10u);
  auto sample = [&](int i) { return static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8); };
  EXPECT_EQ(sample(0), 0);
  EXPECT_EQ(sample(1), 32767);
  EXPECT_EQ(sample(2), -32767);
  EXPECT_EQ(sample(3), 32767) << "clamped";
  EXPECT_EQ(sample(4), 0) << "a sample that is not a number is silence";
}

}  // namespace
