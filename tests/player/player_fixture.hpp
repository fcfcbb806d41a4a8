#pragma once
// A fresh game for each test: its own store file in a temporary folder, the clock fixed at a known
// moment, start values and hooks reset (the hooks record what they were asked to do), and an engine
// with the main node: Main, LivesSystem and CoinsSystem, optionally the two top-bar widgets.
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
#include "player/game_hooks.hpp"
#include "player/gameplay_constants.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"

namespace player_test {

namespace fs = std::filesystem;

inline const engine::LocalDateTime kStart(2026, 3, 14, 9, 0, 0);

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("player_tests_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir_);
    engine = std::make_unique<engine::Engine>();
    calls.clear();
    ASSERT_TRUE(store.Open(dir_ / "player.db"));
    engine::KeyValueStore::SetDefault(&store);
    engine::Clock::Get().SetFixed(kStart);
    GameplayConstants::Reset();
    GameHooks::trackEvent = [this](const std::string& name, const GameHooks::Parameters& p) {
      std::string line = "track " + name;
      for (const auto& [k, v] : p) line += " " + k + "=" + v;
      calls.push_back(line);
    };
    GameHooks::sendLevelPass = [this](int level) { calls.push_back("levelPass " + std::to_string(level)); };
    GameHooks::showWindow = [this](const std::string& type) { calls.push_back("window " + type); };
    GameHooks::showTips = [this](const std::string& text) { calls.push_back("tips " + text); };
    GameHooks::showCommentPrompt = [this] { calls.push_back("commentPrompt"); };
    GameHooks::startManagers = [this] { calls.push_back("startManagers"); };
    engine::Log::SetHistoryLimit(2000);
    engine::Log::ClearHistory();
  }

  void TearDown() override {
    engine.reset();
    Main::instance = nullptr;
    GameHooks::Reset();
    GameplayConstants::Reset();
    engine::Clock::Get().UseSystem();
    engine::KeyValueStore::SetDefault(nullptr);
    store.Close();
    fs::remove_all(dir_);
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

  fs::path dir_;
  engine::KeyValueStore store;
  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> calls;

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
