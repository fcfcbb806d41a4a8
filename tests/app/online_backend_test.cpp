// The program as it ships, headless: by default it runs our backend inside the game and takes its
// configuration from it; pointed at a server that refuses connections it still plays a level.
#include "app/online_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/game_app.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"
#include "support/loopback.hpp"

namespace {

namespace fs = std::filesystem;

using test_support::ClosedLoopbackPort;

class OnlineBackendRun : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("online_backend_" + std::to_string(getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
    engine::Log::SetHistoryLimit(20000);
    engine::Log::ClearHistory();
  }
  void TearDown() override {
    engine::Log::SetHistoryLimit(0);
    engine::Resources::SetRoot(fs::path(IDIOM_BINARY_DIR) / "resources");
    fs::remove_all(work_);
  }
  // Runs the shipped game headless on the build's resources with a script; the exit status.
  int Play(app::BackendChoice backend, const std::string& script) {
    const fs::path file = work_ / "run.script";
    std::ofstream(file) << script;
    app::Options options;
    options.headless = true;
    options.dataDir = work_ / "save";
    options.resources = fs::path(IDIOM_BINARY_DIR) / "resources";
    options.script = file.string();
    options.backend = std::move(backend);
    return app::Run(options);
  }
  fs::path work_;
};

// Consent, Play, the main screen, then a level played to its end.
const char* kLevelScript = R"(tap Canvas/PrivacyPolicy
tap Canvas/Play
wait 5.5
expect-text Canvas/Panels/MainPanel/Level 第1关
tap Canvas/Panels/MainPanel/startFillGame
wait 2.6
expect-text Canvas/Panels/GamePanel/Header/Level 第1关
solve
wait 4.4
expect-text Canvas/Windows/GameEndWindow/WindowContent/Title/Level 第1关
)";

TEST_F(OnlineBackendRun, ByDefaultTheGameRunsItsBackendAndTakesItsConfigurationFromIt) {
  ASSERT_EQ(Play({}, "tap Canvas/PrivacyPolicy\ntap Canvas/Play\nwait 4\n"), 0);
  EXPECT_TRUE(engine::Log::HistoryContains("backend: embedded server on 127.0.0.1:"));
  EXPECT_TRUE(engine::Log::HistoryContains("config url:http://127.0.0.1:"));
  EXPECT_TRUE(engine::Log::HistoryContains("Config Loaded!"));
  EXPECT_FALSE(engine::Log::HistoryContains("use local gameconfig!")) << "the server's copy was taken";
  EXPECT_TRUE(fs::exists(work_ / "save" / "idiom-ladder-server.db"));
}

TEST_F(OnlineBackendRun, AServerThatRefusesConnectionsLeavesALevelPlayable) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
  ASSERT_EQ(Play({refused, false}, kLevelScript), 0) << "the level could not be played (see stderr)";
  EXPECT_TRUE(engine::Log::HistoryContains("use local gameconfig!"));
}

TEST_F(OnlineBackendRun, OfflineAsksNoServer) {
  ASSERT_EQ(Play({"", true}, "tap Canvas/PrivacyPolicy\ntap Canvas/Play\nwait 3\n"), 0);
  EXPECT_TRUE(engine::Log::HistoryContains("backend: offline"));
  EXPECT_FALSE(engine::Log::HistoryContains("backend: embedded server"));
  EXPECT_FALSE(fs::exists(work_ / "save" / "idiom-ladder-server.db"));
}

TEST(OnlineBackendAddress, TheConfigurationPathHangsOffTheBase) {
  EXPECT_EQ(app::OnlineBackend::ConfigUrlFor("https://game.example.com/"),
            "https://game.example.com/config/{0}/GameConfig.json?t={1}");
}

}  // namespace
