// The game's binding: what the first record and the remote record change in the gameplay constants,
// who is initialised once, and the interval update against the red-packet balance.
#include "config/game_config_manager.hpp"

#include "config/config_server.hpp"
#include "config_fixture.hpp"

namespace config_test {
namespace {

using KorvexGames::Config::IdiomConfig;

class GameConfigManagerTest : public ConfigFixture {
 protected:
  ConfigServer server;
};

TEST_F(GameConfigManagerTest, ShippedRecordFirstThenTheRemoteOneWithTheRedPacketSwitch) {
  // The app configuration of this test points at the loopback server.
  UseTemporaryResources();
  WriteResource("Configs/AppConfig.json", R"({"localizedConfigs": [
      {"lang": "cn", "configURL": ")" + server.Template() +
                                              R"("},
      {"lang": "en", "configURL": ")" + server.Template() +
                                              R"("}]})");
  WriteResource("Configs/GameConfig/GameConfig.json", R"({"configs": [{"userLabel": "UserA", "MaxLives": 24,
      "isOpenRedEnvelope": true, "isOpenExam": true, "CommentPrompt": 7, "thresholdInterval": 50,
      "probabilityInterval": 0.25, "cpThresholdLevelIntervalMax": 6, "adConfigs": [{"adID": "local"}]}]})");
  recorder.held = {"initAd", "initRedPacket", "initDataTracking"};
  const std::vector<std::string>& calls = recorder.calls;

  GameConfigManager* manager = GameConfigManager::Instance();
  ASSERT_TRUE(manager);
  manager->Init();
  Run(0.2f);
  EXPECT_EQ(calls, (std::vector<std::string>{"initDataTracking", "initAd local", "initRedPacket"}));
  EXPECT_EQ(GameplayConstants::MaxLives, 24);
  EXPECT_EQ(GameplayConstants::CommentPrompt, 7);
  EXPECT_TRUE(GameplayConstants::isOpenExam);
  EXPECT_FLOAT_EQ(GameplayConstants::thresholdInterval, 50);
  EXPECT_FLOAT_EQ(GameplayConstants::probabilityInterval, 0.25f);
  EXPECT_EQ(GameplayConstants::cpLevelInterval, 6) << "balance 0 is below the threshold: the Max interval";
  EXPECT_FALSE(GameplayConstants::isOpenRedEnvelope) << "only the remote record sets it";

  server.Serve(R"({"configs": [{"userLabel": "UserA", "MaxLives": 30, "isOpenRedEnvelope": true,
      "cpThresholdLevelIntervalMax": 2, "adConfigs": [{"adID": "other"}]}]})");
  server.Start();
  ASSERT_TRUE(RunUntil([] { return GameplayConstants::isOpenRedEnvelope; }, 3));
  EXPECT_EQ(GameplayConstants::MaxLives, 30);
  EXPECT_FALSE(GameplayConstants::isOpenExam);
  EXPECT_EQ(GameplayConstants::cpLevelInterval, 2);
  EXPECT_EQ(calls.size(), 3u) << "the ad sources and the red packets are not set up again";
}

TEST_F(GameConfigManagerTest, IntervalFollowsTheBalanceAgainstTheThreshold) {
  float& balance = recorder.balance;
  recorder.held = {"balance"};
  // No record yet: the defaults 3 below the threshold, 1 at or above it.
  for (auto [b, expected] : {std::pair{97.9f, 3}, {98.f, 1}, {250.f, 1}, {0.f, 3}}) {
    balance = b;
    GameplayPacing::UpdateCpLevelInterval();
    EXPECT_EQ(GameplayConstants::cpLevelInterval, expected) << "balance " << b;
  }
}

}  // namespace
}  // namespace config_test

namespace config_test {
namespace {

TEST_F(GameConfigManagerTest, AnAddressOverrideReplacesTheAppConfigurations) {
  server.Serve(R"({"configs": [{"userLabel": "UserA", "MaxLives": 41, "adConfigs": []}]})");
  server.Start();
  GameConfigManager::configURLOverride = server.Template();
  GameConfigManager::Instance()->Init();
  ASSERT_TRUE(RunUntil([] { return KorvexGames::Config::GameConfigHelper::IsRemoteConfigLoaded(); }, 3));
  EXPECT_EQ(GameplayConstants::MaxLives, 41);
  EXPECT_EQ(server.requests(), 1);
}

}  // namespace
}  // namespace config_test

namespace config_test {
namespace {

// A captive portal answering the configuration request with its login page: the game still sets up
// its ads and switches from the shipped record, as it does when the server cannot be reached.
TEST_F(GameConfigManagerTest, ALoginPageInsteadOfTheConfigurationKeepsTheShippedRecord) {
  UseTemporaryResources();
  WriteResource("Configs/GameConfig/GameConfig.json",
                R"({"configs": [{"userLabel": "UserA", "MaxLives": 24, "isOpenExam": true,
                    "adConfigs": [{"adID": "local"}]}]})");
  server.Serve("<!DOCTYPE html><html><title>Wi-Fi</title><body>请先登录</body></html>");
  server.Start();
  GameConfigManager::configURLOverride = server.Template();
  recorder.held = {"initAd", "initRedPacket", "initDataTracking"};
  GameConfigManager::Instance()->Init();
  Run(0.5f);
  EXPECT_EQ(recorder.Count("initAd local"), 1);
  EXPECT_TRUE(GameplayConstants::isOpenExam) << "the exam button follows the shipped record";
  EXPECT_EQ(GameplayConstants::MaxLives, 24);
  EXPECT_FALSE(KorvexGames::Config::GameConfigHelper::IsRemoteConfigLoaded());
}

}  // namespace
}  // namespace config_test
