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
#include "ui_fixture.hpp"
#include "windows/shop_classes.hpp"

namespace ui_test {

inline const engine::LocalDateTime kShopStart(2026, 5, 2, 10, 0, 0);

class ShopFixture : public UiFixture {
 protected:
  engine::LocalDateTime StartTime() const override { return kShopStart; }
  // The shipped templates and art beside the sounds the build synthesised.
  fs::path MakeResources() override {
    const fs::path res = dir / "res";
    fs::create_directories(res);
    for (const char* part : {"UI", "Sprites"})
      fs::create_directory_symlink(fs::path(IDIOM_SOURCE_DIR) / "resources" / part, res / part);
    fs::create_directory_symlink(fs::path(IDIOM_BINARY_DIR) / "resources" / "Sounds", res / "Sounds");
    return res;
  }
  void SetUp() override {
    UiFixture::SetUp();
    world->SetRealTimeSource([this] { return realTime; });
    // The toasts and the windows opened by name are written down, not shown; the managers start as each
    // test says.
    recorder.held = {"tips", "window", "startManagers"};
    recorder.unwritten = {"startManagers"};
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
    recorder.held.insert("video");
    recorder.videoReady = true;
  }

  bool Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  double realTime = 0;
  std::vector<std::string>& calls = recorder.calls;
  Main* main = nullptr;
  LivesSystem* lives = nullptr;
  CoinsSystem* coins = nullptr;
};

}  // namespace ui_test
