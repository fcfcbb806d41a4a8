#pragma once
// The window layer of UiFixture plus what the shop, settings, effect and sound services need: the
// build's resources (with the synthesised sounds), an in-memory store, the null audio backend on the
// engine's stepped real-time clock, a fixed local clock, and the player's main node (Main, LivesSystem,
// CoinsSystem). Toasts and rewarded-video requests are recorded in `calls`.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/audio_classes.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/particles/particle_classes.hpp"
#include "engine/platform/clock.hpp"
#include "engine/store/kv_store.hpp"
#include "player/coins_system.hpp"
#include "player/gameplay_constants.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"
#include "puzzle/puzzle_hooks.hpp"
#include "windows/shop_classes.hpp"
#include "windows/shop_hooks.hpp"
#include "ui_fixture.hpp"

namespace ui_test {

inline const engine::LocalDateTime kShopStart(2026, 5, 2, 10, 0, 0);

class ShopFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::RegisterEngineAudioClasses(engine::ClassRegistry::Get());
    engine::RegisterEngineParticleClasses(engine::ClassRegistry::Get());
    RegisterShopClasses(engine::ClassRegistry::Get());
    engine::Resources::SetRoot(ShopResources());
    engine::TemplateLoader::ClearCache();
    engine::KeyValueStore::SetDefault(&store);
    engine::Clock::Get().SetFixed(kShopStart);
    GameplayConstants::Reset();
    world->SetRealTimeSource([this] { return realTime; });
    engine::Audio::Init(std::make_unique<engine::NullAudioBackend>("tests"));
    null = dynamic_cast<engine::NullAudioBackend*>(&engine::Audio::backend());
    GameHooks::showTips = [this](const std::string& text) { calls.push_back("tips " + text); };
    GameHooks::showWindow = [this](const std::string& type) { calls.push_back("window " + type); };
    GameHooks::startManagers = [] {};
  }

  void TearDown() override {
    world.reset();
    engine::Audio::Shutdown();
    ShopHooks::Reset();
    PuzzleHooks::Reset();
    GameplayConstants::Reset();
    engine::Clock::Get().UseSystem();
    engine::KeyValueStore::SetDefault(nullptr);
    Main::instance = nullptr;
    UiFixture::TearDown();
  }

  // The shipped templates and art beside the sounds the build synthesised: a folder of links, one per
  // test program.
  static fs::path ShopResources() {
    const fs::path root = fs::temp_directory_path() / ("ui_tests_shop_" + std::to_string(getpid()));
    if (!fs::exists(root / "Sounds")) {
      fs::create_directories(root);
      std::error_code ec;
      for (const char* part : {"UI", "Sprites"})
        fs::create_directory_symlink(fs::path(IDIOM_SOURCE_DIR) / "resources" / part, root / part, ec);
      fs::create_directory_symlink(fs::path(IDIOM_BINARY_DIR) / "resources" / "Sounds", root / "Sounds", ec);
    }
    return root;
  }

  // The player's main node in the scene, as the game has it.
  void StartPlayer() {
    auto root = std::make_unique<engine::Node>("Main");
    main = root->AddComponent<Main>();
    lives = root->AddComponent<LivesSystem>();
    coins = root->AddComponent<CoinsSystem>();
    world->sceneRoot()->AddChild(std::move(root));
  }

  // A node from a template of the build's resources, added under the canvas.
  engine::Node* Add(const std::string& templatePath, engine::Node* parent = nullptr) {
    auto node = engine::TemplateLoader::Instantiate(templatePath);
    EXPECT_TRUE(node) << templatePath;
    if (!node) return nullptr;
    return (parent ? parent : canvas)->AddChild(std::move(node));
  }

  // Frames of at most 1/60 s; game time, real time and the local clock move together.
  void Run(float seconds) {
    const float frame = 1.f / 60.f;
    while (seconds > 1e-6f) {
      const float dt = seconds < frame ? seconds : frame;
      Frame(dt);
      seconds -= dt;
    }
  }
  void Frame(float dt = 1.f / 60.f) {
    realTime += dt;
    engine::Clock::Get().Advance(dt);
    world->Step(dt);
  }

  // Rewarded videos: records the request; with `videoReady` the video "closes" at once.
  void VideosAreReady() {
    ShopHooks::showRewardVideo = [this](const std::string& key, std::function<void()> done) {
      calls.push_back("video " + key);
      if (done) done();
    };
  }

  bool Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  engine::KeyValueStore store;
  engine::NullAudioBackend* null = nullptr;
  double realTime = 0;
  std::vector<std::string> calls;
  Main* main = nullptr;
  LivesSystem* lives = nullptr;
  CoinsSystem* coins = nullptr;
};

}  // namespace ui_test
