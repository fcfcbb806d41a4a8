// The load sequence against a real HTTP server on loopback: the first attempt reaching the server, a
// server that is down and comes up later, unreadable text, no address at all, the shipped copy missing,
// and the label choice.
#include "config/config_manager.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "config/config_server.hpp"
#include "config_fixture.hpp"

namespace config_test {
namespace {

using KorvexGames::Config::GameConfigGroup;
using KorvexGames::Config::GameConfigHelper;
using KorvexGames::Config::IdiomConfig;

class ConfigManagerTest : public ConfigFixture {
 protected:
  // Starts the load with listeners that write down what they get and in which frame.
  void StartLoad(const std::string& url) {
    Manager::Instance().Init(
        host, url,
        [this](std::shared_ptr<IdiomConfig> c) {
          events.push_back("loaded " + c->userLabel + " " + std::to_string(c->MaxLives) + " @" +
                           std::to_string(world->frameCount()));
        },
        [this] { events.push_back("failed"); }, nullptr,
        [this](std::shared_ptr<IdiomConfig> c) {
          events.push_back("remote " + c->userLabel + " " + std::to_string(c->MaxLives) + " @" +
                           std::to_string(world->frameCount()) +
                           (GameConfigHelper::IsRemoteConfigLoaded() ? " helper" : " no-helper"));
        });
  }
  bool Has(const std::string& prefix) const {
    for (const auto& e : events)
      if (e.rfind(prefix, 0) == 0) return true;
    return false;
  }

  ConfigServer server;
  std::vector<std::string> events;
};

TEST_F(ConfigManagerTest, ServerReachableOnTheFirstAttempt) {
  server.Serve(TwoRecords("UserA", 0, 21, "UserB", 100, 22));
  server.Start();
  StartLoad(server.Template());
  ASSERT_TRUE(RunUntil([&] { return Has("remote"); }, 5));
  ASSERT_EQ(events.size(), 2u);
  // Loaded listeners first, then the remote ones, in the same frame; the helper is filled after them.
  const std::string frame = events[0].substr(events[0].find('@'));
  EXPECT_EQ(events[0], "loaded UserB 22 " + frame);
  EXPECT_EQ(events[1], "remote UserB 22 " + frame + " no-helper");
  EXPECT_TRUE(GameConfigHelper::IsRemoteConfigLoaded());
  EXPECT_EQ(GameConfigHelper::GetRemoteConfig<IdiomConfig>()->MaxLives, 22);
  EXPECT_EQ(store.GetString("userLabel"), "UserB");
  ASSERT_EQ(server.requests(), 1);
  EXPECT_EQ(server.paths()[0].rfind("/config?v=0.1.0&t=", 0), 0u) << server.paths()[0];
  EXPECT_EQ(CountLog("use local gameconfig!"), 0);
  EXPECT_EQ(CountLog("config url:http://127.0.0.1:"), 1);
  Run(3);
  EXPECT_EQ(server.requests(), 1) << "nothing more is asked once the remote copy is in place";
  EXPECT_FALSE(Manager::Instance().running());
}

TEST_F(ConfigManagerTest, ServerDownUsesTheShippedRecordThenAsksEverySecondUntilItAnswers) {
  store.SetString("userLabel", "UserB");  // the shipped file's second record
  StartLoad(server.Template());
  ASSERT_TRUE(RunUntil([&] { return Has("loaded"); }, 2));
  EXPECT_EQ(events, std::vector<std::string>{events[0]});
  EXPECT_EQ(events[0].rfind("loaded UserB 25 @", 0), 0u) << events[0];
  EXPECT_EQ(CountLog("use local gameconfig!"), 1);
  EXPECT_GE(CountLog(", readLocal:True"), 1);
  EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded()) << "analytics and reports stay off";
  EXPECT_EQ(CountLog("Start Load Remote Config!"), 1);

  const int before = Manager::Instance().requestCount();
  Run(4.05f);
  const int during = Manager::Instance().requestCount() - before;
  EXPECT_GE(during, 3) << "about one request a second";
  EXPECT_LE(during, 4);
  // The same reason every time: logged once, on the first attempt, and nowhere else.
  EXPECT_EQ(CountLog(", readLocal:"), 1);
  EXPECT_EQ(CountLog(", readLocal:True"), 1);
  EXPECT_EQ(CountLog("HttpClient:"), 0);
  EXPECT_EQ(CountLog("use local gameconfig!"), 1) << "the shipped copy is read on the first pass only";

  server.Serve(TwoRecords("UserA", 100, 31, "UserB", 0, 32));
  server.Start();
  ASSERT_TRUE(RunUntil([&] { return Has("remote"); }, 3));
  EXPECT_EQ(events.back().rfind("remote UserB 32 @", 0), 0u) << "the stored label still picks UserB";
  EXPECT_NE(events.back().find(" helper"), std::string::npos) << "the helper is filled before the listeners";
  EXPECT_EQ(Manager::Instance().GetConfig()->MaxLives, 32);
  EXPECT_EQ(CountLog("Remote Config Loaded!"), 1);
  EXPECT_EQ(CountLog("The configuration server answered after"), 1);
  const int served = server.requests();
  Run(3);
  EXPECT_EQ(server.requests(), served);
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("remote", 0) == 0; }),
            1);
}

// What a captive portal, a broken proxy or a half-deployed server answers: a 200 that is no
// configuration counts as a failed request, so the shipped record serves at once and the server is
// asked again every second until a real answer comes.
TEST_F(ConfigManagerTest, AnUnusableAnswerFallsBackToTheShippedCopyLikeAFailedRequest) {
  struct Case {
    std::string body;
    const char* reason;
  } cases[] = {
      {"<html><body><form action=\"/login\">Wi-Fi 登录</form></body></html>",
       "unusable reply: not valid JSON"},
      {"{\"configs\": \"" + std::string(20000, 'a'), "unusable reply: not valid JSON"},  // cut short
      {"[1, 2]", "unusable reply: not a JSON object"},
      {R"({"configs": []})", "unusable reply: no record in \"configs\""},
      {"", "empty reply (HTTP 200)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 80));
    ResetConfiguration();
    engine::Log::ClearHistory();
    events.clear();
    store.SetString("userLabel", "UserB");  // the shipped file's second record
    ConfigServer local;
    local.Serve(c.body);
    local.Start();
    StartLoad(local.Template());
    ASSERT_TRUE(RunUntil([&] { return Has("loaded"); }, 10));
    EXPECT_EQ(events[0].rfind("loaded UserB 25 @", 0), 0u) << events[0];
    EXPECT_EQ(CountLog("use local gameconfig!"), 1);
    EXPECT_EQ(CountLog(c.reason), 2) << "\"error:\" and the error line name the reason";
    EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
    EXPECT_TRUE(RunUntil([&] { return local.requests() >= 3; }, 10)) << "the server is asked again";
    EXPECT_TRUE(Manager::Instance().running());

    local.Serve(TwoRecords("UserA", 0, 31, "UserB", 100, 32));
    ASSERT_TRUE(RunUntil([&] { return Has("remote"); }, 10));
    EXPECT_EQ(events.back().rfind("remote UserB 32 @", 0), 0u) << events.back();
    EXPECT_EQ(std::count(events.begin(), events.end(), "failed"), 0);
    for (const auto& m : engine::Log::History())
      EXPECT_LT(m.text.size(), 1000u) << "bodies and parser messages are logged as excerpts";
  }
}

// The shipped copy is ours: when even it cannot be read, the loading gives up as before.
TEST_F(ConfigManagerTest, AnUnreadableShippedCopyWithTheServerDownEndsTheLoading) {
  UseTemporaryResources();
  WriteResource("Configs/GameConfig/GameConfig.json", "{ this is not json");
  StartLoad(server.Template());
  ASSERT_TRUE(RunUntil([&] { return !Manager::Instance().running(); }, 10));
  EXPECT_EQ(events, std::vector<std::string>{"failed"});
  EXPECT_FALSE(Manager::Instance().config);
  EXPECT_EQ(Manager::Instance().GetConfig()->MaxLives, 20) << "a record with the defaults";
  Run(2);
  EXPECT_EQ(Manager::Instance().requestCount(), 1);
}

// A redirect is never followed for the configuration: a loop costs one request per attempt. Each way
// of failing is logged the first time only, and an empty 200 says what was wrong with it.
TEST_F(ConfigManagerTest, RedirectsAreNotFollowedAndEachReasonIsLoggedOnce) {
  StartLoad(server.Template());  // the server is down: connections are refused
  ASSERT_TRUE(RunUntil([&] { return Manager::Instance().requestCount() >= 3; }, 10));
  server.Redirect("/config?again");
  const int before = Manager::Instance().requestCount();
  server.Start();
  ASSERT_TRUE(RunUntil([&] { return server.requests() >= 3; }, 10));
  // A request sent just before the server came up may still have been refused.
  EXPECT_LE(server.requests(), Manager::Instance().requestCount() - before + 1) << "one request per attempt";
  server.Serve("");
  const int redirected = server.requests();
  ASSERT_TRUE(RunUntil([&] { return server.requests() >= redirected + 3; }, 10));

  EXPECT_EQ(CountLog(", readLocal:"), 3) << "refused connection, redirect, empty reply: once each";
  EXPECT_EQ(CountLog("Couldn't connect to server"), 2) << "\"error:\" and the error line";
  EXPECT_EQ(CountLog("HTTP 302 (a redirect, not followed), readLocal:False"), 1);
  EXPECT_EQ(CountLog("empty reply (HTTP 200), readLocal:False"), 1);
  EXPECT_EQ(CountLog("HttpClient:"), 0);
  EXPECT_FALSE(Has("remote"));
}

// Quitting while the request is at a slow server: the run ends (the engine, the loading task and the
// run's managers go), and the late reply must not reach anything that is gone.
TEST_F(ConfigManagerTest, QuittingWithARequestPendingIsSafe) {
  server.Hold();
  server.Start();
  StartLoad(server.Template());
  ASSERT_TRUE(server.WaitForRequests(1));
  root.reset();  // the engine goes with the run
  world = nullptr;
  server.Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the reply would be handed over now
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Manager::Instance().requestCount(), 0) << "the run's end took its configuration manager along";
  ResetConfiguration();
}

// A large answer is read on a worker thread: the frames go on while it is parsed.
TEST_F(ConfigManagerTest, ALargeAnswerIsReadOffTheMainThread) {
  std::string padding;
  padding.reserve(1u << 20);
  while (padding.size() < (1u << 20)) padding += "[0,1,2,3],";
  padding += "[]";
  std::string big = TwoRecords("UserA", 100, 41, "UserB", 0, 42);
  big.insert(1, "\"padding\": [" + padding + "], ");
  server.Serve(big);
  server.Start();
  StartLoad(server.Template());
  double longest = 0;
  const auto began = std::chrono::steady_clock::now();
  while (!Has("remote") && std::chrono::steady_clock::now() - began < std::chrono::seconds(60)) {
    const auto start = std::chrono::steady_clock::now();
    Frame();
    longest =
        std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ASSERT_TRUE(Has("remote"));
  EXPECT_EQ(Manager::Instance().GetConfig()->MaxLives, 41);
  EXPECT_LT(longest, 0.25) << "the longest frame took " << longest << " s";
  for (const auto& m : engine::Log::History())
    EXPECT_LT(m.text.size(), 1000u) << "a body is logged as an excerpt only";
}

TEST_F(ConfigManagerTest, WithoutAnAddressTheShippedCopyServesAndNothingIsRequested) {
  StartLoad("");
  Run(4);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].rfind("loaded User", 0), 0u);
  EXPECT_EQ(Manager::Instance().requestCount(), 0);
  EXPECT_EQ(CountLog("No remote configuration address"), 1);
  EXPECT_EQ(CountLog("config url:"), 0);
  EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
}

TEST_F(ConfigManagerTest, MissingShippedCopyWithTheServerDownRetriesEveryFiveSeconds) {
  UseTemporaryResources();
  StartLoad(server.Template());
  Run(0.5f);
  EXPECT_EQ(events, std::vector<std::string>{"failed"});
  EXPECT_EQ(CountLog("load config fail!"), 1);
  Run(4);
  EXPECT_EQ(Manager::Instance().requestCount(), 1) << "the next attempt waits 5 seconds";
  WriteResource("Configs/GameConfig/GameConfig.json", TwoRecords("UserA", 100, 27, "UserB", 0, 28));
  Run(1.5f);
  EXPECT_GE(Manager::Instance().requestCount(), 2) << "the second attempt at 5 s, then the remote retries";
  ASSERT_EQ(events.size(), 2u) << testing::PrintToString(events);
  EXPECT_EQ(events[1].rfind("loaded UserA 27", 0), 0u) << events[1];
}

TEST_F(ConfigManagerTest, AStoredLabelKeepsItsRecordAndAVanishedOneIsDrawnAgain) {
  server.Serve(TwoRecords("UserA", 100, 21, "UserC", 0, 23));
  server.Start();
  store.SetString("userLabel", "UserC");
  StartLoad(server.Template());
  ASSERT_TRUE(RunUntil([&] { return Has("remote"); }, 5));
  EXPECT_EQ(events[0].rfind("loaded UserC 23", 0), 0u) << "its labelRatio of 0 does not matter";

  ResetConfiguration();
  events.clear();
  store.SetString("userLabel", "UserGone");
  StartLoad(server.Template());
  ASSERT_TRUE(RunUntil([&] { return Has("remote"); }, 5));
  EXPECT_EQ(events[0].rfind("loaded UserA 21", 0), 0u);
  EXPECT_EQ(store.GetString("userLabel"), "UserA") << "the new choice is stored";
}

TEST(GameConfigGroupTest, LabelChoiceByStoredLabelThenWeightedDraw) {
  auto group = [](std::vector<std::pair<std::string, int>> records) {
    GameConfigGroup<IdiomConfig> g;
    for (auto& [label, ratio] : records) {
      IdiomConfig c;
      c.userLabel = label;
      c.labelRatio = ratio;
      g.configs.push_back(c);
    }
    return g;
  };
  struct Case {
    std::vector<std::pair<std::string, int>> records;
    std::string stored;
    int draw;
    std::string chosen;
  };
  const std::vector<Case> cases = {
      {{{"A", 100}, {"B", 0}}, "B", 0, "B"},  // stored label wins over a ratio of 0
      {{{"A", 30}, {"B", 30}}, "", 0, "A"},   // 0..29 the first
      {{{"A", 30}, {"B", 30}}, "", 29, "A"},
      {{{"A", 30}, {"B", 30}}, "", 30, "B"},  // 30..59 the second
      {{{"A", 30}, {"B", 30}}, "", 59, "B"},
      {{{"A", 30}, {"B", 30}}, "", 60, "A"},  // 60..99 fall back to the first
      {{{"A", 30}, {"B", 30}}, "", 99, "A"},
      {{{"A", 80}, {"B", 80}, {"C", 80}}, "", 79, "A"},   // above 100 in total
      {{{"A", 80}, {"B", 80}, {"C", 80}}, "", 99, "B"},   // C is never drawn ...
      {{{"A", 80}, {"B", 80}, {"C", 80}}, "C", 99, "C"},  // ... but a stored label still picks it
      {{{"A", 30}, {"B", 30}}, "a", 45, "B"},             // labels compare case-sensitively
  };
  for (const auto& c : cases) {
    auto g = group(c.records);
    const IdiomConfig* chosen = g.GetConfigByLabel(c.stored, c.draw);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->userLabel, c.chosen) << "stored '" << c.stored << "' draw " << c.draw;
  }
  // Every draw of the real random lands in the first two for ratios 30/30 with the fallback.
  auto g = group({{"A", 30}, {"B", 30}});
  int a = 0, b = 0;
  for (int i = 0; i < 2000; ++i) (g.GetConfigByLabel("")->userLabel == "A" ? a : b)++;
  EXPECT_NEAR(b / 2000.0, 0.3, 0.05);
  EXPECT_NEAR(a / 2000.0, 0.7, 0.05);
}

TEST_F(ConfigManagerTest, AbsentKeysKeepTheirDefaultsAndTheShippedFileHoldsTwoDifferentRecords) {
  IdiomConfig c;
  ASSERT_TRUE(engine::FromJsonText(R"({"adConfigs": [{"adID": "local"}]})", c, "test"));
  EXPECT_EQ(c.userLabel, "UserA");
  EXPECT_EQ(c.labelRatio, 100);
  EXPECT_EQ(c.adLoadInterval, 4);
  EXPECT_EQ(c.cpLevelInterval, 3);
  EXPECT_FLOAT_EQ(c.thresholdInterval, 98);
  EXPECT_FLOAT_EQ(c.probabilityInterval, 0.5f);
  EXPECT_EQ(c.cpThresholdLevelIntervalMax, 3);
  EXPECT_EQ(c.cpThresholdLevelIntervalMin, 1);
  EXPECT_TRUE(c.isOpenWheel);
  EXPECT_FALSE(c.isOpenRedEnvelope);
  EXPECT_EQ(c.rewardADTipsCount, 5);
  EXPECT_EQ(c.MaxLives, 20);
  EXPECT_EQ(c.CommentPrompt, 5);
  EXPECT_EQ(c.splashAdID.size(), 14u);
  ASSERT_EQ(c.adConfigs.size(), 1u);
  EXPECT_TRUE(c.adConfigs[0].enableReenterAd);
  EXPECT_EQ(c.adConfigs[0].reportInterval, 60);
  EXPECT_FALSE(c.adConfigs[0].checkLoadTimeout());
  c.adConfigs[0].rewardID = "a,,b";
  EXPECT_EQ(c.adConfigs[0].getRewardIDs(), (std::vector<std::string>{"a", "", "b"}));

  auto text = engine::Resources::LoadText("Configs/GameConfig/GameConfig");
  ASSERT_TRUE(text);
  GameConfigGroup<IdiomConfig> shipped;
  ASSERT_TRUE(engine::FromJsonText(*text, shipped, "GameConfig"));
  ASSERT_EQ(shipped.configs.size(), 2u);
  const auto& a = shipped.configs[0];
  const auto& b = shipped.configs[1];
  EXPECT_NE(a.userLabel, b.userLabel);
  EXPECT_NE(a.labelRatio + b.labelRatio, 0);
  EXPECT_NE(a.cpThresholdLevelIntervalMax, b.cpThresholdLevelIntervalMax);
  EXPECT_NE(a.MaxLives, b.MaxLives);
  EXPECT_EQ(a.adConfigs.at(0).adID, "local");
}

}  // namespace
}  // namespace config_test

namespace config_test {
namespace {

// An outside source that answers with a text of its own after a frame.
class ReplacingLoader : public KorvexGames::Config::ThirdPartyConfigLoader {
 public:
  explicit ReplacingLoader(std::string reply) : reply_(std::move(reply)) {}
  std::string getConfig() override { return reply_; }
  engine::Task loadConfig(std::string defaultConfig, float timeout) override {
    given = defaultConfig;
    limit = timeout;
    co_await engine::NextFrame{};
  }
  std::string given;
  float limit = 0;

 private:
  std::string reply_;
};

TEST_F(ConfigManagerTest, TheOutsideSourceReplacesTheGroupOnlyWithAReadableOne) {
  for (bool readable : {true, false}) {
    SCOPED_TRACE(readable);
    ResetConfiguration();
    ConfigServer local;
    const std::string served =
        R"({"enableConfigLoader": true, "configLoaderTimeout": 2.5, "configs": [{"userLabel": "UserA", "MaxLives": 21}]})";
    local.Serve(served);
    local.Start();
    ReplacingLoader loader(readable ? R"({"configs": [{"userLabel": "UserA", "MaxLives": 44}]})" : "nope{");
    Manager::Instance().Init(
        host, local.Template(), [](auto) {}, nullptr, &loader);
    ASSERT_TRUE(RunUntil([] { return Manager::Instance().config != nullptr; }, 3));
    EXPECT_EQ(loader.given, served);
    EXPECT_FLOAT_EQ(loader.limit, 2.5f);
    EXPECT_EQ(Manager::Instance().GetConfig()->MaxLives, readable ? 44 : 21);
    EXPECT_EQ(CountLog("Start load config from thirdparty config loader!"), readable ? 1 : 2);
  }
}

}  // namespace
}  // namespace config_test
