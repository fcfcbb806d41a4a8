/*
 * Checks how sound headers are read from memory, and how AudioClip loads files on top of that. The
 * inputs are built byte by byte by the helpers, so the expected rate, channels and length are
 * known exactly. Refused input must also give the right reason, through the error string or the
 * log.
 */
#include "engine/audio/sound_info.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "sound_files.hpp"

using namespace engine;
using audio_test::MakeOggHeaders;
using audio_test::MakeWav;

TEST(SoundInfo, ReadsWavHeaders) {
  struct Case {
    double seconds;
    int rate, channels;
  } cases[] = {{0.25, 22050, 1}, {1.5, 44100, 2}, {0.01, 8000, 1}};
  for (const Case& c : cases) {
    auto bytes = MakeWav(c.seconds, c.rate, c.channels);
    std::string error;
    auto info = SoundInfo::Read(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->format, SoundFormat::Wav);
    EXPECT_EQ(info->frequency, c.rate);
    EXPECT_EQ(info->channels, c.channels);
    EXPECT_EQ(info->bitsPerSample, 16);
    EXPECT_NEAR(info->seconds, c.seconds, 1.0 / c.rate);
  }
}

TEST(SoundInfo, TruncatedWavPlaysWhatItHasAndGarbageIsRefused) {
  auto bytes = MakeWav(1.0, 8000, 1);
  // One second is 8000 frames of two bytes. Dropping 8000 bytes leaves 4000 frames, or 0.5 s,
  // while the header still promises all 16000 bytes.
  bytes.resize(bytes.size() - 8000);  // half of the samples are missing
  auto info = SoundInfo::Read(bytes.data(), bytes.size(), nullptr);
  ASSERT_TRUE(info);
  EXPECT_NEAR(info->seconds, 0.5, 1e-3);

  const auto wav = MakeWav(0.1);
  // The 64 equal bytes are long enough to get past the size check, and 30 bytes end inside the
  // format chunk, whose body covers bytes 20 to 35.
  struct Bad {
    std::vector<uint8_t> bytes;
    const char* reason;
  } bad[] = {
      {{}, "too short"},
      {std::vector<uint8_t>(64, 0x41), "neither a WAV"},
      {std::vector<uint8_t>(wav.begin(), wav.begin() + 30), "cut short"},
      {MakeOggHeaders(0, 2, 100), "no channels or rate"},
  };
  // A WAV whose format chunk is unrecognisable: its data has no format to read it by.
  auto noFormat = MakeWav(0.1);
  // Byte 12 is the first letter of the "fmt " tag, after RIFF, the size and WAVE.
  noFormat[12] = 'x';
  for (auto& b : bad) {
    std::string error;
    EXPECT_FALSE(SoundInfo::Read(b.bytes.data(), b.bytes.size(), &error));
    EXPECT_NE(error.find(b.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(SoundInfo::Read(noFormat.data(), noFormat.size(), &error));
  EXPECT_NE(error.find("data comes before its format"), std::string::npos) << error;
}

TEST(SoundInfo, ReadsOggVorbisLengthFromItsLastPage) {
  auto bytes = MakeOggHeaders(44100, 2, 88200);
  std::string error;
  auto info = SoundInfo::Read(bytes.data(), bytes.size(), &error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->format, SoundFormat::OggVorbis);
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->frequency, 44100);
  // 88200 / 44100 = 2 s: the last page's position counts samples per channel, so the two channels
  // do not halve it.
  EXPECT_DOUBLE_EQ(info->seconds, 2.0);
}

TEST(AudioClipLoading, FileAndMissingFile) {
  audio_test::ScratchFolder dir("clip");
  auto path = dir.Write("beep.wav", MakeWav(0.25));
  auto clip = AudioClip::LoadFile(path);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.25, 1e-4);
  EXPECT_EQ(clip->name(), path.string());

  Log::SetConsoleLevel(LogType::Error);
  Log::ClearHistory();
  EXPECT_EQ(AudioClip::LoadFile(dir.path() / "nothing.wav"), nullptr);
  EXPECT_TRUE(Log::HistoryContains("no sound file at"));
  EXPECT_TRUE(Log::HistoryContains("nothing.wav"));
  // This file exists but holds no known sound format, so it fails with a different message from
  // the missing one.
  auto junk = dir.Write("junk.wav", std::vector<uint8_t>(100, 7));
  EXPECT_EQ(AudioClip::LoadFile(junk), nullptr);
  EXPECT_TRUE(Log::HistoryContains("junk.wav' cannot be played"));
  Log::SetConsoleLevel(LogType::Information);
}
