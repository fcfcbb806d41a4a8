// The null backend and the Audio front door over it: state and timing as if a device were playing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"
#include "sound_files.hpp"

using namespace engine;
using audio_test::MakeWav;

namespace {
class NullAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::Shutdown();
    // This fixture has no engine, so the backend gets its own clock. The lambda captures the
    // fixture, which stays alive past the Shutdown in TearDown.
    auto backend = std::make_unique<NullAudioBackend>("test", [this] { return now; });
    null = backend.get();
    Audio::Init(std::move(backend));
    dir.Write("Sounds/beep.wav", MakeWav(0.5));
    dir.Write("Music/theme.wav", MakeWav(2.0));
    Resources::SetRoot(dir.path());
    beep = Audio::Load("Sounds/beep");
    ASSERT_TRUE(beep);
  }
  void TearDown() override { Audio::Shutdown(); }

  // Starting away from zero shows up any position or end time taken from the raw clock instead of
  // from the moment the sound began.
  double now = 100;
  NullAudioBackend* null = nullptr;
  audio_test::ScratchFolder dir{"null"};
  std::shared_ptr<AudioClip> beep;
};
}  // namespace

TEST_F(NullAudio, VoicesEndWhenTheirClipWouldHaveEnded) {
  VoiceId once = Audio::PlayOneShot(beep, 0.8f);
  VoiceId looping = Audio::PlayVoice(beep, 1, true);
  ASSERT_NE(once, 0u);
  EXPECT_TRUE(Audio::IsPlaying(once));
  // Played time so far is 0.4 s of the 0.5 s clip.
  now += 0.4;
  EXPECT_TRUE(Audio::IsPlaying(once));
  Audio::SetPaused(once, true);  // a pause does not count as played time
  now += 10;
  EXPECT_FALSE(Audio::IsPlaying(once));
  EXPECT_TRUE(Audio::IsPaused(once));
  Audio::SetPaused(once, false);
  // The ten paused seconds are left out, so this makes 0.45 s played; the next 0.1 s makes 0.55 s
  // and passes the end.
  now += 0.05;
  EXPECT_TRUE(Audio::IsPlaying(once));
  now += 0.1;
  EXPECT_FALSE(Audio::IsPlaying(once));
  // A voice that ran out is neither playing nor paused, unlike one that was stopped halfway by
  // SetPaused.
  EXPECT_FALSE(Audio::IsPaused(once));
  EXPECT_TRUE(Audio::IsPlaying(looping));
  Audio::Stop(looping);
  EXPECT_FALSE(Audio::IsPlaying(looping));
  EXPECT_FALSE(Audio::IsPlaying(0));
  // Counts the voice that ended by itself as well as the stopped one: both must be gone from the
  // backend.
  EXPECT_EQ(null->voiceCount(), 0u);
}

TEST_F(NullAudio, PlayersVolumeAndMuteApplyToEveryVoice) {
  VoiceId a = Audio::PlayVoice(beep, 0.5f, true);
  VoiceId b = Audio::PlayVoice(beep, 1.f, true);
  // The heard volume is the voice's own times the player's: 0.5 * 0.5 = 0.25 for the first, 1 *
  // 0.5 = 0.5 for the second.
  Audio::SetSoundVolume(0.5f);
  EXPECT_FLOAT_EQ(null->VolumeOf(a), 0.25f);
  EXPECT_FLOAT_EQ(null->VolumeOf(b), 0.5f);
  Audio::SetSoundMuted(true);
  EXPECT_EQ(null->VolumeOf(a), 0);
  EXPECT_TRUE(Audio::IsPlaying(a));  // muted, not stopped
  // A voice started while muted is silent too, but keeps its own volume of 1, which gives 0.5 once
  // the mute is lifted.
  VoiceId c = Audio::PlayVoice(beep, 1.f, false);
  EXPECT_EQ(null->VolumeOf(c), 0);
  Audio::SetSoundMuted(false);
  // Replaces only the voice's own factor; the player's 0.5 still applies, so 0.2 is heard as 0.1.
  Audio::SetVoiceVolume(b, 0.2f);
  EXPECT_FLOAT_EQ(null->VolumeOf(b), 0.1f);
  EXPECT_FLOAT_EQ(null->VolumeOf(c), 0.5f);
  Log::SetConsoleLevel(LogType::Error);
  Audio::SetSoundVolume(7);  // clamped, logged
  EXPECT_EQ(Audio::SoundVolume(), 1);
  Log::SetConsoleLevel(LogType::Information);
  Audio::StopAllSounds();
  EXPECT_FALSE(Audio::IsPlaying(a));
}

TEST_F(NullAudio, MusicStateAndPosition) {
  ASSERT_TRUE(Audio::PlayMusic("Music/theme", true));
  EXPECT_EQ(Audio::CurrentMusic()->name(), "Music/theme");
  now += 0.75;
  EXPECT_TRUE(Audio::IsMusicPlaying());
  EXPECT_NEAR(Audio::MusicPosition(), 0.75, 1e-9);
  Audio::PauseMusic();
  // Time spent paused must not move the position, which stays at 0.75 s.
  now += 5;
  EXPECT_TRUE(Audio::IsMusicPaused());
  EXPECT_FALSE(Audio::IsMusicPlaying());
  EXPECT_NEAR(Audio::MusicPosition(), 0.75, 1e-9);
  Audio::ResumeMusic();
  now += 1.5;  // 2.25 s into a 2 s loop
  EXPECT_NEAR(Audio::MusicPosition(), 0.25, 1e-9);
  Audio::SetMusicVolume(0.3f);
  EXPECT_FLOAT_EQ(null->musicVolume(), 0.3f);
  Audio::SetMusicMuted(true);
  EXPECT_EQ(null->musicVolume(), 0);
  Audio::SetMusicMuted(false);

  // Takes a loaded clip instead of a resource name. It lasts 0.5 s, so 0.6 s later it is over
  // without a StopMusic.
  ASSERT_TRUE(Audio::PlayMusic(beep, false));  // replaces the theme, plays once
  now += 0.6;
  EXPECT_FALSE(Audio::IsMusicPlaying());
  Audio::StopMusic();
  EXPECT_EQ(Audio::CurrentMusic(), nullptr);
}

TEST_F(NullAudio, CacheAndMissingResources) {
  EXPECT_EQ(Audio::Load("Sounds/beep"), beep);  // loaded once
  // SetUp loaded only the beep; the theme was written to disk but never asked for.
  EXPECT_EQ(Audio::CacheSize(), 1u);
  Log::SetConsoleLevel(LogType::Error);
  Log::ClearHistory();
  EXPECT_EQ(Audio::Load("Sounds/none"), nullptr);
  EXPECT_TRUE(Log::HistoryContains("no sound resource 'Sounds/none'"));
  EXPECT_EQ(Audio::PlayOneShot("Sounds/none"), 0u);
  EXPECT_FALSE(Audio::PlayMusic("Sounds/none"));
  // Failed loads leave no entry behind, even after three tries at the same name.
  EXPECT_EQ(Audio::CacheSize(), 1u);
  Log::SetConsoleLevel(LogType::Information);
  Audio::ClearCache();
  EXPECT_EQ(Audio::CacheSize(), 0u);
}

// Works without the fixture because it tests Init itself, so it shuts Audio down before each new
// start.
TEST(AudioInit, ChoosesTheNullBackendWithoutADevice) {
  Log::SetConsoleLevel(LogType::Error);
  Log::ClearHistory();
  Audio::Shutdown();
  Audio::Init(false);
  EXPECT_FALSE(Audio::HasDevice());
  EXPECT_EQ(Audio::BackendName(), "null (headless)");
  EXPECT_TRUE(Log::HistoryContains("audio: null (headless)"));
  Audio::Init(true);  // once only
  EXPECT_TRUE(Log::HistoryContains("Init ignored"));
  Audio::Shutdown();

  const char* saved = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer serves
  // only to tell whether the variable was set at all.
  std::string keep = saved ? saved : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A device is asked for, yet the dummy driver leads to the null backend, and the name gives the
  // reason.
  Audio::Init(true);
  EXPECT_EQ(Audio::BackendName(), "null (SDL_AUDIODRIVER=dummy)");
  Audio::Shutdown();
  // The environment belongs to the whole process, so it is put back for the tests that follow.
  if (saved)
    setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");

  // Used without Init: questions need no backend, and the first sound starts the silent one.
  EXPECT_FALSE(Audio::IsInitialized());
  EXPECT_FALSE(Audio::IsMusicPlaying());
  // Stopping an id that was never handed out is harmless and must not start a backend either.
  Audio::Stop(3);
  EXPECT_FALSE(Audio::IsInitialized());
  VoiceId voice = Audio::PlayOneShot(AudioClip::FromBytes(MakeWav(0.1), "tick"));
  EXPECT_NE(voice, 0u);
  EXPECT_TRUE(Audio::IsInitialized());
  EXPECT_TRUE(Log::HistoryContains("used before Init"));
  Audio::Shutdown();
  Log::SetConsoleLevel(LogType::Information);
}
