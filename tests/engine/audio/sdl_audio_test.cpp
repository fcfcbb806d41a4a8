// The SDL_mixer backend on SDL's "dummy" driver: a real mixer, consuming sound in real time, unheard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio.hpp"
#include "engine/audio/sdl_audio_backend.hpp"
#include "engine/core/log.hpp"
#include "sound_files.hpp"

using namespace engine;
using namespace std::chrono_literals;

namespace {
class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::Shutdown();
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto opened = SdlAudioBackend::Open(&error);
    ASSERT_TRUE(opened) << error;
    sdl = opened.get();
    Audio::Init(std::move(opened));
    blip = AudioClip::LoadFile(dir.Write("blip.wav", audio_test::MakeWav(0.2)));
    ASSERT_TRUE(blip);
  }
  void TearDown() override { Audio::Shutdown(); }

  // Polls until the condition holds, for at most two seconds.
  template <class F>
  static bool Eventually(F condition) {
    auto end = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < end) {
      if (condition()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return condition();
  }

  SdlAudioBackend* sdl = nullptr;
  audio_test::ScratchFolder dir{"sdl"};
  std::shared_ptr<AudioClip> blip;
};
}  // namespace

TEST_F(SdlAudio, OneShotPlaysThenEnds) {
  EXPECT_TRUE(Audio::HasDevice());
  EXPECT_NE(Audio::BackendName().find("SDL_mixer (dummy"), std::string::npos) << Audio::BackendName();
  VoiceId voice = Audio::PlayOneShot(blip, 0.5f);
  ASSERT_NE(voice, 0u);
  EXPECT_NEAR(blip->length(), 0.2, 0.005);  // now the decoded length
  EXPECT_TRUE(Audio::IsPlaying(voice));
  EXPECT_TRUE(Eventually([&] { return !Audio::IsPlaying(voice); }));
}

TEST_F(SdlAudio, StopPauseAndAVoiceWhoseChannelWasReused) {
  VoiceId looping = Audio::PlayVoice(blip, 1, true);
  ASSERT_NE(looping, 0u);
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Audio::IsPlaying(looping));
  Audio::SetPaused(looping, true);
  EXPECT_FALSE(Audio::IsPlaying(looping));
  EXPECT_TRUE(Audio::IsPaused(looping));
  Audio::SetPaused(looping, false);
  EXPECT_TRUE(Audio::IsPlaying(looping));
  Audio::Stop(looping);
  EXPECT_FALSE(Audio::IsPlaying(looping));
  EXPECT_FALSE(Audio::IsPaused(looping));
  // The freed channel goes to the next sound; the old voice must not claim it.
  VoiceId next = Audio::PlayVoice(blip, 1, true);
  EXPECT_TRUE(Audio::IsPlaying(next));
  EXPECT_FALSE(Audio::IsPlaying(looping));
  Audio::Stop(looping);  // stopping the old one leaves the new one alone
  EXPECT_TRUE(Audio::IsPlaying(next));
  Audio::StopAllSounds();
  EXPECT_FALSE(Audio::IsPlaying(next));
}

TEST_F(SdlAudio, MoreSoundsThanChannels) {
  std::vector<VoiceId> voices;
  for (int i = 0; i < SdlAudioBackend::kChannels + 8; ++i)
    voices.push_back(Audio::PlayVoice(blip, 0.1f, true));
  for (VoiceId v : voices) {
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(Audio::IsPlaying(v));
  }
}

TEST_F(SdlAudio, MusicPlaysPausesAndReportsItsPosition) {
  auto theme = AudioClip::LoadFile(dir.Write("theme.wav", audio_test::MakeWav(3.0, 44100, 2, false)));
  ASSERT_TRUE(theme);
  ASSERT_TRUE(Audio::PlayMusic(theme, true));
  EXPECT_TRUE(Audio::IsMusicPlaying());
  EXPECT_TRUE(Eventually([] { return Audio::MusicPosition() > 0.1; })) << Audio::MusicPosition();
  Audio::PauseMusic();
  EXPECT_TRUE(Audio::IsMusicPaused());
  EXPECT_FALSE(Audio::IsMusicPlaying());
  Audio::SetMusicVolume(0.5f);
  Audio::ResumeMusic();
  EXPECT_TRUE(Audio::IsMusicPlaying());
  Audio::StopMusic();
  EXPECT_FALSE(Audio::IsMusicPlaying());

  Log::SetConsoleLevel(LogType::Error);
  Log::ClearHistory();
  std::vector<uint8_t> broken = audio_test::MakeWav(0.1);
  broken[20] = 9;  // a format tag the mixer does not know
  auto clip = AudioClip::FromBytes(broken, "broken");
  EXPECT_EQ(clip, nullptr);  // refused before it reaches the mixer
  EXPECT_TRUE(Log::HistoryContains("'broken' cannot be played"));
  // Headers that read well over data the decoder rejects: no voice, and the reason.
  auto fake = AudioClip::FromBytes(audio_test::MakeOggHeaders(44100, 2, 88200), "fake.ogg");
  ASSERT_TRUE(fake);
  EXPECT_EQ(Audio::PlayOneShot(fake), 0u);
  EXPECT_FALSE(Audio::PlayMusic(fake));
  EXPECT_TRUE(Log::HistoryContains("cannot decode 'fake.ogg'"));
  Log::SetConsoleLevel(LogType::Information);
}
