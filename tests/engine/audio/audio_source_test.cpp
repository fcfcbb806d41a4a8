/*
 * Runs AudioSource components through a real engine and checks what reaches the audio layer. Tests
 * build a speaker node from JSON properties, add it to the scene so that it wakes, and step time
 * with Frame where a clip has to run. Results are read from two sides: the source's own state, and
 * the null backend, which tells the volume a voice really gets and how many voices are left.
 */
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_classes.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"
#include "sound_files.hpp"

using namespace engine;

namespace {
// The null backend on the engine's real-time clock, which the test steps by hand.
class Sources : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetRealTimeSource([this] { return now; });
    // Audio is global and a second Init is ignored, so anything already running has to go first.
    Audio::Shutdown();
    auto backend = std::make_unique<NullAudioBackend>("test");
    // Taken before the move hands the backend to Audio; this pointer only looks inside and owns
    // nothing.
    null = backend.get();
    Audio::Init(std::move(backend));
    dir.Write("Sounds/hum.wav", audio_test::MakeWav(0.3));
    Resources::SetRoot(dir.path());
    hum = Audio::Load("Sounds/hum");
    ASSERT_TRUE(hum);
  }
  void TearDown() override { Audio::Shutdown(); }

  // Steps one frame of 0.1 s of real (and game) time.
  void Frame() {
    // The clock moves before the step, so the frame already sees the new time.
    now += 0.1;
    engine.Step(0.1f);
  }

  // A speaker node built off-stage, then put into the scene (so playOnAwake applies).
  AudioSource* Speaker(const nlohmann::json& properties) {
    auto n = std::make_unique<Node>("speaker");
    auto* source = n->AddComponent<AudioSource>();
    source->Load(properties);
    engine.sceneRoot()->AddChild(std::move(n));
    return source;
  }

  // Declared before the engine so that it outlives it: the time source reads it through the
  // captured this.
  double now = 0;
  Engine engine;
  NullAudioBackend* null = nullptr;
  audio_test::ScratchFolder dir{"source"};
  std::shared_ptr<AudioClip> hum;
};
}  // namespace

TEST_F(Sources, PlayOnAwakeFromTemplatePropertiesThenEndsWithTheClip) {
  AudioSource* source = Speaker({{"clip", "Sounds/hum"}, {"volume", 0.5}});
  EXPECT_EQ(source->clip(), hum);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(null->VolumeOf(source->voice()), 0.5f);
  // Two frames bring the clock to 0.2 s, inside the clip; the third reaches its 0.3 s end.
  Frame();
  Frame();
  EXPECT_TRUE(source->isPlaying());
  Frame();
  EXPECT_FALSE(source->isPlaying());  // 0.3 s clip
  source->Play();                     // again from the start
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Sources, LoopPauseMuteStop) {
  AudioSource* source = Speaker({{"clip", "Sounds/hum"}, {"loop", true}, {"playOnAwake", false}});
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  // Ten frames are 1.0 s, over three times the clip's length, so only looping can keep it playing.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(source->isPlaying());
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  source->UnPause();
  source->SetMute(true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(null->VolumeOf(source->voice()), 0);
  source->SetMute(false);
  source->SetVolume(0.25f);
  EXPECT_FLOAT_EQ(null->VolumeOf(source->voice()), 0.25f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->Stop();  // twice is fine
}

TEST_F(Sources, DeactivatingOrDestroyingTheNodeStopsIt) {
  AudioSource* source = Speaker({{"clip", "Sounds/hum"}, {"loop", true}});
  ASSERT_TRUE(source->isPlaying());
  // The id is saved so that Audio can be asked about this voice whatever the source does with its
  // own.
  VoiceId voice = source->voice();
  source->node()->SetActive(false);
  EXPECT_FALSE(Audio::IsPlaying(voice));
  source->node()->SetActive(true);  // playOnAwake starts it again when it comes back
  ASSERT_TRUE(source->isPlaying());
  // Read again, since the restart may have been given a different id.
  voice = source->voice();
  source->node()->Destroy();
  Frame();
  EXPECT_FALSE(Audio::IsPlaying(voice));
  EXPECT_EQ(null->voiceCount(), 0u);
}

TEST_F(Sources, CopiesKeepTheSettingsNotTheVoiceAndTheClassIsRegistered) {
  AudioSource* source = Speaker({{"clip", "Sounds/hum"}, {"loop", true}, {"mute", true}});
  auto copy = source->node()->Instantiate();
  auto* copied = copy->GetComponent<AudioSource>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->clip(), hum);
  EXPECT_TRUE(copied->loop());
  EXPECT_TRUE(copied->mute());
  // Zero means no voice. The original is playing by now, but the copy was never put into the
  // scene.
  EXPECT_EQ(copied->voice(), 0u);

  ClassRegistry registry;
  RegisterEngineAudioClasses(registry);
  auto made = registry.CreateComponent("engine.AudioSource");
  EXPECT_NE(dynamic_cast<AudioSource*>(made.get()), nullptr);
}

TEST_F(Sources, BadPropertiesAreLoggedAndIgnored) {
  Log::SetConsoleLevel(LogType::Error);
  Log::ClearHistory();
  // Every value has the wrong type, so each setting must stay at its default: no clip, volume 1,
  // no loop.
  AudioSource* source = Speaker({{"clip", 12}, {"volume", "loud"}, {"loop", "yes"}});
  EXPECT_EQ(source->clip(), nullptr);
  EXPECT_EQ(source->volume(), 1);
  EXPECT_FALSE(source->loop());
  EXPECT_TRUE(Log::HistoryContains("'clip' should be a resource path"));
  EXPECT_TRUE(Log::HistoryContains("'loop' should be true or false"));
  Speaker({{"clip", "Sounds/missing"}})->Play();  // no clip: a warning, nothing plays
  EXPECT_TRUE(Log::HistoryContains("no sound resource 'Sounds/missing'"));
  EXPECT_EQ(null->voiceCount(), 0u);
  Log::SetConsoleLevel(LogType::Information);
}
