#pragma once
// A fresh game for each configuration test: an engine with a host node, its own store file, the log
// history on, the shipped resources (or a temporary folder), the configuration singletons reset.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "config/app_config.hpp"
#include "config/config_manager.hpp"
#include "config/game_config_manager.hpp"
#include "config/gameplay_pacing.hpp"
#include "config/idiom_config.hpp"
#include "config/lang.hpp"
#include "config/lang_text.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/resources/resources.hpp"
#include "engine/store/kv_store.hpp"
#include "player/gameplay_constants.hpp"
#include "support/game_world.hpp"

namespace config_test {

namespace fs = std::filesystem;

class HostComponent : public engine::ComponentT<HostComponent> {};

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ConfigFixture : public test_support::GameWorld {
 protected:
  using Manager = KorvexGames::Config::ConfigManager<KorvexGames::Config::IdiomConfig>;

  void SetUp() override {
    GameWorld::SetUp();
    dir_ = dir;
    if (getenv("CONFIG_TEST_VERBOSE")) engine::Log::SetConsoleLevel(engine::LogType::Information);
    engine::Log::SetHistoryLimit(5000);
    engine::Log::ClearHistory();
    ResetConfiguration();
    auto scene = std::make_unique<engine::Node>("Scene");
    host = scene->CreateChild("Host")->AddComponent<HostComponent>();
    world->SetScene(std::move(scene));
  }

  void TearDown() override {
    ResetConfiguration();
    GameWorld::TearDown();
  }

  // The configuration of a new run (the single instances forgotten), as the world does between tests.
  static void ResetConfiguration() { ResetRun(); }

  // A temporary resource folder holding only what the test writes.
  void UseTemporaryResources() {
    fs::create_directories(dir_ / "res");
    engine::Resources::SetRoot(dir_ / "res");
  }

  // One frame of 1/60 s; the HTTP replies come from worker threads, so each frame also yields a moment.
  void Frame() {
    world->Step(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Frames until the condition holds or `seconds` of game time have passed; whether it held.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Frames for `seconds` of game time, each yielding a moment to the replies in flight.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
  }

  static int CountLog(const std::string& needle) {
    int n = 0;
    for (const auto& m : engine::Log::History())
      if (m.text.find(needle) != std::string::npos) ++n;
    return n;
  }

  HostComponent* host = nullptr;
  fs::path dir_;
};

// A two-record group with the given labels and ratios and a MaxLives of its own per record.
inline std::string TwoRecords(const std::string& a, int ratioA, int livesA, const std::string& b, int ratioB,
                              int livesB) {
  return R"({"configs": [{"userLabel": ")" + a + R"(", "labelRatio": )" + std::to_string(ratioA) +
         R"(, "MaxLives": )" + std::to_string(livesA) + R"(, "isOpenRedEnvelope": true, "adConfigs": []},
           {"userLabel": ")" +
         b + R"(", "labelRatio": )" + std::to_string(ratioB) + R"(, "MaxLives": )" + std::to_string(livesB) +
         R"(, "isOpenRedEnvelope": true, "adConfigs": []}]})";
}

}  // namespace config_test
