#pragma once
// A fresh game for each test, from the shared test world: the clock fixed at a known moment, what the
// player state asks of the rest of the game written down (not done), and the main node: Main,
// LivesSystem and CoinsSystem, optionally the two top-bar widgets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/render/text.hpp"
#include "engine/store/kv_store.hpp"
#include "player/buy_coins_bar.hpp"
#include "player/buy_lives_bar.hpp"
#include "player/coins_system.hpp"
#include "player/gameplay_constants.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"
#include "support/game_world.hpp"

namespace player_test {

namespace fs = std::filesystem;

inline const engine::LocalDateTime kStart(2026, 3, 14, 9, 0, 0);

class PlayerFixture : public test_support::GameWorld {
 protected:
  engine::LocalDateTime StartTime() const override { return kStart; }
  void SetUp() override {
    GameWorld::SetUp();
    engine = world;
    // What the player state asks of the rest of the game is written down, not done.
    recorder.held = {"track", "levelPass", "window", "tips", "commentPrompt", "startManagers"};
    engine::Log::SetHistoryLimit(2000);
    engine::Log::ClearHistory();
  }

  // The main node, put into the running scene (Awake runs at once, Start with the first frame).
  Main* StartGame(bool withBars = false) {
    auto root = std::make_unique<engine::Node>("Main");
    main = root->AddComponent<Main>();
    lives = root->AddComponent<LivesSystem>();
    coins = root->AddComponent<CoinsSystem>();
    if (withBars) {
      engine::Node* bar = root->CreateChild("TopBar");
      livesBarNode = bar->CreateChild("LivesBar");
      livesBarNode->SetAnchoredPosition({-300, 900});
      livesBar = livesBarNode->AddComponent<BuyLivesBar>();
      livesText = livesBarNode->CreateChild("numLivesText")->AddComponent<engine::Text>();
      timeText = livesBarNode->CreateChild("timeToNextLifeText")->AddComponent<engine::Text>();
      livesBarNode->CreateChild("live");
      engine::Node* coinsBarNode = bar->CreateChild("CoinsBar");
      coinsBar = coinsBarNode->AddComponent<BuyCoinsBar>();
      coinsText = coinsBarNode->CreateChild("numCoinsText")->AddComponent<engine::Text>();
    }
    engine->sceneRoot()->AddChild(std::move(root));
    return main;
  }

  // One frame after `seconds` of wall-clock and game time.
  void Frame(double seconds) {
    engine::Clock::Get().Advance(seconds);
    engine->Step(static_cast<float>(seconds));
  }

  static int64_t Seconds(TimeSpan span) { return span.count() / engine::LocalDateTime::kTicksPerSecond; }
  // The stored due moment as seconds from now.
  double StoredDueInSeconds() const {
    auto due = LivesSystem::NextLifeTime();
    EXPECT_TRUE(due.has_value());
    return due ? due->TotalSecondsSince(engine::Clock::Get().Now()) : -1;
  }
  void StoreDue(engine::LocalDateTime due) {
    store.SetString(LivesSystem::kNextLifeTimeKey, std::to_string(due.Ticks()));
  }

  engine::Engine* engine = nullptr;
  std::vector<std::string>& calls = recorder.calls;

  Main* main = nullptr;
  LivesSystem* lives = nullptr;
  CoinsSystem* coins = nullptr;
  engine::Node* livesBarNode = nullptr;
  BuyLivesBar* livesBar = nullptr;
  BuyCoinsBar* coinsBar = nullptr;
  engine::Text* livesText = nullptr;
  engine::Text* timeText = nullptr;
  engine::Text* coinsText = nullptr;
};

}  // namespace player_test
