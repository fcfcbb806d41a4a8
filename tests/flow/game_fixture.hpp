#pragma once
// A fresh game for each test: a resource folder holding the shipped screens and art (linked from the
// source tree) with the fixture dictionary and levels, its own store in a temporary folder, the clock
// fixed, start values and hooks reset, every class registered, the flow plugged in as the program
// plugs it, and a headless engine with the program's scenes. Nothing is drawn unless a test asks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "app/scenes.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "engine/store/kv_store.hpp"
#include "flow/flow_hooks.hpp"
#include "flow/flow_setup.hpp"
#include "player/game_hooks.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/puzzle_hooks.hpp"
#include "windows/bubble_manager.hpp"

namespace flow_test {

namespace fs = std::filesystem;

inline constexpr float kFrame = 1.f / 60.f;

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("flow_tests_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "res");
    const fs::path source = IDIOM_SOURCE_DIR;
    fs::create_directory_symlink(source / "resources/UI", root_ / "res/UI");
    fs::create_directory_symlink(source / "resources/Sprites", root_ / "res/Sprites");
    fs::copy(source / "tests/fixtures/puzzle", root_ / "res", fs::copy_options::recursive);
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(root_ / "res");
    engine::TemplateLoader::ClearCache();
    ASSERT_TRUE(store.Open(root_ / "prefs.db"));
    engine::KeyValueStore::SetDefault(&store);
    engine::Clock::Get().SetFixed(engine::LocalDateTime(2026, 3, 14, 9, 0, 0));
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(20000);
    engine::Log::ClearHistory();
    engine::Platform::Reset();
    engine::Random::InitState(20260322);
    GameplayConstants::Reset();
    GameHooks::Reset();
    PuzzleHooks::Reset();
    FlowHooks::Reset();
    app::RegisterAllClasses();
    InstallFlowHooks();
    PuzzleHooks::playSound = [this](const std::string& name) { sounds.push_back(name); };
    GameHooks::trackEvent = [this](const std::string& name, const GameHooks::Parameters&) {
      events.push_back(name);
    };
    world = std::make_unique<engine::Engine>();
    // As the program does: the writes of a frame reach the file at its end.
    world->AddEndOfFrameHook([this] { store.Commit(); });
    app::RegisterScenes(*world);
  }

  void TearDown() override {
    world.reset();
    PuzzleHooks::Reset();
    GameHooks::Reset();
    FlowHooks::Reset();
    GameplayConstants::Reset();
    engine::Clock::Get().UseSystem();
    engine::KeyValueStore::SetDefault(nullptr);
    store.Close();
    engine::TemplateLoader::ClearCache();
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Opens the main scene directly (as the start screen's load does when it activates) and runs a frame.
  void OpenMainScene() {
    ASSERT_TRUE(world->LoadScene("MainScene"));
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
  }
  void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Steps until the condition holds; false after `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float seconds = 10.f) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      world->Step(kFrame);
    }
    return done();
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(world->Tap(path)) << path;
    Frames(1);
  }
  engine::Node* Find(const std::string& path) const { return world->Find(path); }
  std::string TextAt(const std::string& path) const {
    engine::Node* node = Find(path);
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no text at " + path + ">";
  }
  std::string Toast() const {
    return BubbleManager::Instance && BubbleManager::Instance->tipsText
               ? BubbleManager::Instance->tipsText->text()
               : "";
  }
  static int CountLogs(std::string_view needle) {
    int n = 0;
    for (auto& m : engine::Log::History())
      if (m.text.find(needle) != std::string::npos) ++n;
    return n;
  }

  static constexpr const char* kMain = "Canvas/Panels/MainPanel/";
  static constexpr const char* kGame = "Canvas/Panels/GamePanel/";
  static constexpr const char* kEndWindow = "Canvas/Windows/GameEndWindow/";

  fs::path root_, previousRoot_;
  engine::KeyValueStore store;
  std::unique_ptr<engine::Engine> world;
  std::vector<std::string> sounds;
  std::vector<std::string> events;
};

}  // namespace flow_test
