// The sound effects (SoundManager with its pool of SoundFx players, PlaySound) and the background
// music, on the null audio backend with the synthesised clips.
#include "engine/audio/audio_source.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/button.hpp"
#include "puzzle/puzzle_needs.hpp"
#include "shop_fixture.hpp"
#include "windows/background_music.hpp"
#include "windows/effect_manager.hpp"
#include "windows/object_pool.hpp"
#include "windows/play_sound.hpp"
#include "windows/pooled_object.hpp"
#include "windows/sound_fx.hpp"
#include "windows/sound_manager.hpp"

namespace ui_test {
namespace {

// Works on the sound manager and pool that already sit together on one persistent node.
// `pool->instances` holds only idle players, so its size falls by one for each sound started and
// rises again on return; most checks here read that number.
class SoundServices : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // The run's sound effects, which the assembly put on the persistent root.
    ASSERT_TRUE(SoundManager::Instance);
    engine::Node* node = SoundManager::Instance->node();
    manager = node->GetComponent<SoundManager>();
    pool = node->GetComponent<ObjectPool>();
    Frame();
    ASSERT_EQ(SoundManager::Instance, manager);
    // The tests below look up "ture", "false", "finish" and "ReceiveGold" in this map.
    ASSERT_EQ(manager->nameToSound.size(), 4u);
  }
  void TearDown() override {
    // The base goes first because it takes the world down; only then can the static pointer be
    // expected to be null, so that it does not dangle into the next test.
    ShopFixture::TearDown();
    EXPECT_EQ(SoundManager::Instance, nullptr);
  }
  size_t PlayingVoices() { return null->voiceCount(); }

  // Hides the inherited `manager`, the window manager; in these tests the name means the sound
  // manager.
  SoundManager* manager = nullptr;
  ObjectPool* pool = nullptr;
};

TEST_F(SoundServices, APlayerPlaysItsClipAndReturnsToThePoolJustAfterIt) {
  ASSERT_EQ(pool->instances.size(), 8u);
  SoundFx* fx = manager->PlaySound("ture", false);
  ASSERT_TRUE(fx);
  EXPECT_TRUE(fx->node()->activeSelf());
  // Each player carries a link to the pool it came from, which is where it has to be returned.
  EXPECT_EQ(fx->node()->GetComponent<PooledObject>()->pool, pool);
  EXPECT_EQ(pool->instances.size(), 7u);
  EXPECT_TRUE(fx->audioSource->isPlaying());
  const double length = fx->audioSource->clip()->length();
  EXPECT_NEAR(length, 0.7, 0.01);

  // 0.7 s of clip plus 0.05 s is short of the return at 0.8 s; the next 0.1 s passes it.
  Run(static_cast<float>(length) + 0.05f);
  EXPECT_TRUE(fx->node()->activeSelf()) << "still out until 0.1 s after the clip's end";
  Run(0.1f);
  EXPECT_FALSE(fx->node()->activeSelf());
  EXPECT_EQ(pool->instances.size(), 8u);
  // The pool works as a stack: the player returned last is handed out first.
  EXPECT_EQ(manager->PlaySound("false", false), fx) << "the player just returned is the next one used";
}

TEST_F(SoundServices, NothingIsPlayedWhileSoundIsOff) {
  store.SetInt("sound_enabled", 0);
  EXPECT_EQ(manager->PlaySound("ture", false), nullptr);
  // The overload that takes the clip itself obeys the switch too, not just the lookup by name.
  EXPECT_EQ(manager->PlaySound(manager->nameToSound["finish"], true), nullptr);
  PuzzleNeeds::Get().PlaySound("false");
  EXPECT_EQ(pool->instances.size(), 8u);
  EXPECT_EQ(PlayingVoices(), 0u);

  // Toggling starts from the stored value, so the 0 written straight into the store above becomes
  // 1.
  manager->ToggleSound();
  EXPECT_EQ(store.GetInt("sound_enabled"), 1);
  PuzzleNeeds::Get().PlaySound("false");
  EXPECT_EQ(pool->instances.size(), 7u) << "the puzzle's sounds come through the manager";
  EXPECT_EQ(PlayingVoices(), 1u);
  manager->SetSoundEnabled(false);
  EXPECT_EQ(store.GetInt("sound_enabled"), 0);
  manager->ToggleSound();
  EXPECT_EQ(store.GetInt("sound_enabled"), 1);
}

TEST_F(SoundServices, StopSoundReturnsEveryPlayerOfThatClipAndTheDelayedReturnLeavesReusedOnesAlone) {
  SoundFx* a = manager->PlaySound("finish", true);
  SoundFx* b = manager->PlaySound("finish", false);
  SoundFx* other = manager->PlaySound("ture", false);
  ASSERT_TRUE(a && b && other);
  EXPECT_NE(a, b);
  // Players are matched by clip, whether looping or not. Three of eight were out and two come
  // back, which makes 7 idle.
  manager->StopSound("finish");
  EXPECT_FALSE(a->node()->activeSelf());
  EXPECT_FALSE(b->node()->activeSelf());
  EXPECT_FALSE(a->audioSource->isPlaying());
  EXPECT_TRUE(other->audioSource->isPlaying());
  EXPECT_EQ(pool->instances.size(), 7u);

  // b is handed out again for a long sound; its first sound's return time must not cut the new one.
  SoundFx* again = manager->PlaySound("BGM_Game", false);
  EXPECT_EQ(again, nullptr) << "only the manager's own clips have names";
  // The two stopped players are on top of the pool, so one of them must be used again.
  SoundFx* reused = manager->PlaySound("finish", false);
  ASSERT_TRUE(reused == a || reused == b);
  Run(1.f);
  EXPECT_TRUE(reused->node()->activeSelf());
  EXPECT_TRUE(reused->audioSource->isPlaying());
  Run(1.f);
  EXPECT_FALSE(reused->node()->activeSelf());
}

// The return is timed from the clip's length and does not wait for playback to end, which would
// never happen for a loop. It falls between 0.4 s and 0.6 s here.
TEST_F(SoundServices, ALoopingSoundIsReturnedAfterOneLengthToo) {
  SoundFx* fx = manager->PlaySound("ReceiveGold", true);
  ASSERT_TRUE(fx);
  EXPECT_TRUE(fx->audioSource->loop());
  Run(0.4f);
  EXPECT_TRUE(fx->audioSource->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(fx->node()->activeSelf());
  EXPECT_EQ(PlayingVoices(), 0u);
}

TEST_F(SoundServices, ThePoolGrowsWhenEveryPlayerIsBusyAndAddRemoveRenameNothingElse) {
  std::vector<SoundFx*> players;
  for (int i = 0; i < 10; ++i) players.push_back(manager->PlaySound("ture", false));
  // Eight players were ready and ten are needed, so two more are made. Busy players stay children
  // of the pool's node, so all ten are counted.
  EXPECT_EQ(pool->node()->childCount(), 10u);
  for (SoundFx* fx : players) ASSERT_TRUE(fx);
  pool->ReturnObject(players[0]->node());
  // Kept twice, the player could be handed to two sounds at once; the second return must change
  // nothing.
  pool->ReturnObject(players[0]->node());
  EXPECT_EQ(pool->instances.size(), 1u) << "a player returned twice is kept once";

  // The clip is held here because removing it also drops the map entry, and it is needed to add it
  // back.
  auto chime = manager->nameToSound["ture"];
  manager->RemoveSounds({chime});
  EXPECT_EQ(manager->PlaySound("ture", false), nullptr);
  EXPECT_TRUE(engine::Log::HistoryContains("no sound named 'ture'"));
  manager->AddSounds({chime});
  EXPECT_TRUE(manager->PlaySound("ture", false));
}

TEST_F(SoundServices, AnIdlePlayerTakenAwayAndFreedIsSkipped) {
  ASSERT_EQ(pool->instances.size(), 8u);
  // The last entry is the one to be handed out next, so freeing it puts a dead entry in the path
  // of the next sound.
  engine::Node* taken = pool->instances.back().get();
  ASSERT_TRUE(taken);
  engine::Node* elsewhere = canvas->CreateChild("Elsewhere");
  taken->SetParent(elsewhere);
  elsewhere->Destroy();
  // Lets the destruction take effect before the pool is asked for a player.
  Frame();
  SoundFx* fx = manager->PlaySound("ture", false);  // the top idle entry is the freed player
  ASSERT_TRUE(fx);
  EXPECT_NE(fx->node()->parent(), nullptr);
  EXPECT_EQ(fx->node()->parent(), pool->node());
  // Eight entries less the freed one and the one handed out.
  EXPECT_EQ(pool->instances.size(), 6u) << "the freed entry is dropped, a live one handed out";
  pool->ReturnObject(fx->node());
  EXPECT_EQ(pool->instances.size(), 7u);
}

TEST_F(SoundServices, ASecondManagerDestroysItselfAndTheFirstSurvivesASceneChange) {
  // The duplicate goes into the scene while the first lives on the persistent root, so the two are
  // easy to tell apart when one is gone.
  ASSERT_TRUE(Add("UI/SoundManager", world->sceneRoot()));
  Frame();
  EXPECT_EQ(SoundManager::Instance, manager);
  EXPECT_TRUE(world->sceneRoot()->GetComponentsInChildren<SoundManager>(true).empty())
      << "the second is gone";
  EXPECT_EQ(world->persistentRoot()->GetComponentsInChildren<SoundManager>().size(), 1u);
  world->SetScene(std::make_unique<engine::Node>("Other"));
  Frame();
  EXPECT_EQ(SoundManager::Instance, manager);
  EXPECT_TRUE(manager->PlaySound("ture", false));
}

TEST_F(SoundServices, PlaySoundComponentPlaysByItsOwnNameOrTheGivenOne) {
  // The node's name matters: Play and Stop without an argument use it as the sound's name.
  engine::Node* node = canvas->CreateChild("finish");
  node->AddComponent<engine::Image>();
  auto* button = node->AddComponent<engine::Button>();
  auto* play = node->AddComponent<PlaySound>();
  // Set before the first frame, so that the component has it when it starts.
  play->playOnClick = true;
  play->sound = "ReceiveGold";
  Frame();
  play->Play();
  ASSERT_EQ(pool->instances.size(), 7u);
  play->Stop();
  EXPECT_EQ(pool->instances.size(), 8u) << "empty name: the node's own, \"finish\"";
  play->PlayLooped("ture");
  play->Stop("ture");
  EXPECT_EQ(pool->instances.size(), 8u);
  // A click plays the `sound` field, not the node's name; the clip checked below is therefore that
  // of ReceiveGold.
  button->onClick.Invoke();
  ASSERT_EQ(pool->instances.size(), 7u);
  EXPECT_TRUE(world->persistentRoot()->GetComponentsInChildren<SoundFx>().front()->audioSource->clip() ==
              manager->nameToSound["ReceiveGold"]);
}

class Music : public ShopFixture {
 protected:
  BackgroundMusic* StartMusic() {
    // The frame lets the component start before it is returned. A template that fails to load
    // gives null, which callers assert on.
    engine::Node* node = Add("UI/BackgroundMusic", world->sceneRoot());
    Frame();
    return node ? node->GetComponent<BackgroundMusic>() : nullptr;
  }
};

TEST_F(Music, StartsTheGameMusicAndWritesBothSwitchesWhenAbsent) {
  BackgroundMusic* music = StartMusic();
  ASSERT_TRUE(music);
  // The default of -1 tells a key that was never written from one stored as 0.
  EXPECT_EQ(store.GetInt("sound_enabled", -1), 1);
  EXPECT_EQ(store.GetInt("music_enabled", -1), 1);
  ASSERT_TRUE(engine::Audio::CurrentMusic());
  EXPECT_EQ(SoundManager::ClipName(*engine::Audio::CurrentMusic()), "BGM_Game");
  EXPECT_TRUE(engine::Audio::IsMusicPlaying());
  EXPECT_FALSE(engine::Audio::MusicMuted());
  Run(2.f);
  EXPECT_GT(engine::Audio::MusicPosition(), 1.5);
}

TEST_F(Music, StopStoresZeroAndStopsContinueStoresOneAndRestarts) {
  BackgroundMusic* music = StartMusic();
  ASSERT_TRUE(music);
  Run(1.f);
  music->Stop();
  EXPECT_EQ(store.GetInt("music_enabled"), 0);
  EXPECT_FALSE(engine::Audio::IsMusicPlaying());
  music->Continue();
  EXPECT_EQ(store.GetInt("music_enabled"), 1);
  EXPECT_TRUE(engine::Audio::IsMusicPlaying());
  // A second had been played before the stop, so continuing from there would read about 1.
  EXPECT_LT(engine::Audio::MusicPosition(), 0.1) << "from the start";
}

TEST_F(Music, AfterARestartWithMusicOffItStaysMutedUntilContinued) {
  // Both switches are stored before the music starts, because the start is when they are read.
  store.SetInt("music_enabled", 0);
  store.SetInt("sound_enabled", 0);
  BackgroundMusic* music = StartMusic();
  ASSERT_TRUE(music);
  EXPECT_EQ(store.GetInt("sound_enabled"), 0) << "a present switch is left alone";
  EXPECT_TRUE(engine::Audio::MusicMuted());
  // The mute has to reach the backend as zero volume, not just set a flag in the engine.
  EXPECT_FLOAT_EQ(null->musicVolume(), 0.f);
  music->SwitchMusic("NoSuchMusic");
  EXPECT_TRUE(engine::Log::HistoryContains("no music named 'NoSuchMusic'"));
  music->Continue();
  EXPECT_FALSE(engine::Audio::MusicMuted());
  EXPECT_GT(null->musicVolume(), 0.f);
  EXPECT_TRUE(engine::Audio::IsMusicPlaying());
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

using ShopServices = ShopFixture;

// All three services are reached through their `Instance` pointers, before and after the scene is
// replaced, so none of them may belong to the scene.
TEST_F(ShopServices, StartTogetherOnThePersistentRootAndThePuzzleSoundsComeThrough) {
  StartPlayer();  // the assembly has started the services on the persistent root
  Frame();
  ASSERT_TRUE(SoundManager::Instance);
  ASSERT_TRUE(BackgroundMusic::Instance);
  ASSERT_TRUE(EffectManager::Instance);
  EXPECT_TRUE(engine::Audio::IsMusicPlaying());
  EXPECT_TRUE(EffectManager::Instance->GetEffect("GoldExplode"));
  PuzzleNeeds::Get().PlaySound("ture");
  // The music is playing too but is not counted among the voices, so the one voice is the puzzle's
  // sound.
  EXPECT_EQ(null->voiceCount(), 1u);
  EXPECT_FALSE(engine::Log::HistoryContains("load error"));
  world->SetScene(std::make_unique<engine::Node>("Next"));
  Frame();
  EXPECT_TRUE(SoundManager::Instance && BackgroundMusic::Instance && EffectManager::Instance)
      << "they outlive the scene";
}

}  // namespace
}  // namespace ui_test
