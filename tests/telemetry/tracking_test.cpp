/*
 * Checks that a tracking manager hands each event to its registered trackers and writes it to
 * local files, one JSON object per line. The game's own tracker is a component that builds JSON
 * texts and passes them to a callback, which here collects them in a list instead of sending them.
 * What it lets through depends on switches that are empty until a remote record arrives. The clock
 * is fixed, so the times in the output can be compared exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"
#include "telemetry/data_tracking_manager.hpp"
#include "telemetry/korvex_data_tracker.hpp"

namespace {

using namespace KorvexGames::Tracking;

// Notes name and label only, since the tests using it care about who was called and with which
// group.
struct Recorder : DataTracker {
  std::vector<std::string> seen;
  void init(const std::string&) override {}
  void trackEvent(const std::string& name, const std::string& label,
                  const std::optional<Parameters>&) override {
    seen.push_back(name + "|" + label);
  }
  void trackLevel(const std::string&, const std::string&) override {}
};
// Fails on each event, to show that the manager catches the exception and goes on to the trackers
// behind it.
struct Thrower : DataTracker {
  void init(const std::string&) override {}
  void trackEvent(const std::string&, const std::string&, const std::optional<Parameters>&) override {
    throw std::runtime_error("tracker down");
  }
  void trackLevel(const std::string&, const std::string&) override {}
};

// A file that doesn't exist gives an empty list, while a line that isn't valid JSON throws and
// fails the test.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

class Tracking : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(1000);
    engine::Log::ClearHistory();
    engine::Clock::Get().SetFixed(engine::LocalDateTime(2026, 12, 24, 9, 0, 0), 1798074000000);
    dir_ = std::filesystem::temp_directory_path() / ("tracking-" + std::to_string(getpid()));
    // The name holds only the process id, so tests run in one process share the directory and must
    // not find each other's lines.
    std::filesystem::remove_all(dir_);
    // The node owns the tracker, and korvex_ and the manager only point to it. Since engine_ is
    // declared first, it is destroyed after both.
    engine::Node* host = engine_.persistentRoot()->CreateChild("Tracking");
    korvex_ = host->AddComponent<KorvexDataTracker>();
    TrackerDevice device{"PC",
                         "Linux",
                         "1.2.0",
                         "0123456789abcdef",
                         "ReachableViaLocalAreaNetwork",
                         "cn.idiomladder.game",
                         "engine-udid"};
    // Both callbacks read or fill the fixture's members when they are called, so a test can change
    // switches_ at any point and the tracker goes by the new value.
    korvex_->Setup(
        device, [this] { return switches_; }, [this](const std::string& text) { sent_.push_back(text); });
    manager_ = std::make_unique<DataTrackingManager>(
        dir_, [] { return std::string("groupB"); },
        [](const std::string& name) { KorvexDataTracker::trackBase(name); });
    manager_->RegisterTracker(korvex_);
  }
  void TearDown() override {
    // The manager writes into dir_, so it is destroyed before the directory is deleted.
    manager_.reset();
    std::filesystem::remove_all(dir_);
    engine::Clock::Get().UseSystem();
    engine::Log::SetHistoryLimit(0);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }
  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& t : sent_) names.push_back(nlohmann::json::parse(t)["eventName"]);
    return names;
  }

  engine::Engine engine_;
  std::filesystem::path dir_;
  KorvexDataTracker* korvex_ = nullptr;
  std::unique_ptr<DataTrackingManager> manager_;
  // Empty means that the remote record hasn't arrived, which silences the tracker just as switches
  // set to off would.
  std::optional<TrackerSwitches> switches_;
  std::vector<std::string> sent_;
};

TEST_F(Tracking, TheOwnTrackerIsSilentUntilTheRemoteRecordSwitchesItOn) {
  manager_->Init({"td-key", "default", "", "", "cn.idiomladder.game", ""});
  manager_->trackEvent("Level", Parameters{{"levelId", "1"}});
  engine_.Step(1.f / 60);
  EXPECT_TRUE(sent_.empty());  // "EnterGame", "Base_StartGame" and "Level" all before the record

  // The first flag covers ordinary events and the start event, the second the "Base_" ones. So
  // losing focus is sent here while Level is not.
  switches_ = TrackerSwitches{false, true};  // base events only
  manager_->OnApplicationFocus(false);
  manager_->trackEvent("Level", Parameters{{"levelId", "2"}});
  engine_.Step(1.f / 60);
  EXPECT_EQ(SentNames(), std::vector<std::string>{"Base_Backstage"});

  // Events refused earlier are dropped, not queued: levels 1 and 2 don't turn up once both
  // switches are on. The start event comes from a frame step, not from Init.
  switches_ = TrackerSwitches{true, true};
  engine_.Step(1.f / 60);
  engine_.Step(1.f / 60);  // the start event goes once
  engine::Clock::Get().Advance(2);
  manager_->trackEvent("Level", Parameters{{"levelId", "3"}});
  manager_->OnApplicationFocus(true);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"Base_Backstage", "KorvexDataTracker_Init", "Level",
                                                   "Base_Reception"}));

  // Uses ordered_json because plain json sorts its keys, which would hide the order being checked.
  // Only the start event carries the full device data; the Level event below has just identifier,
  // idfa and time.
  nlohmann::ordered_json init = nlohmann::ordered_json::parse(sent_[1]);
  std::vector<std::string> keys;
  for (auto& [k, v] : init["userInfo"].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"device", "deviceModel", "operatingSystem", "version", "idfa",
                                            "internet", "currentTimeMillis", "identifier", "udid"}));
  EXPECT_EQ(init["parameters"], nlohmann::ordered_json::object());

  nlohmann::ordered_json level = nlohmann::ordered_json::parse(sent_[2]);
  // The time is the fixed start plus the 2 seconds advanced above: 1798074000000 + 2000.
  EXPECT_EQ(level.dump(), R"({"eventName":"Level","userInfo":{"identifier":"cn.idiomladder.game",)"
                          R"("idfa":"0123456789abcdef","currentTimeMillis":"1798074002000"},)"
                          R"("parameters":{"levelId":"3"}})");
  EXPECT_FALSE(engine::Log::HistoryContains("engine-udid"));
}

TEST_F(Tracking, EveryTrackerGetsTheEventInOrderWhateverAnEarlierOneDoes) {
  Thrower thrower;
  Recorder recorder, second;
  manager_->RegisterTracker(&thrower);
  manager_->RegisterTracker(&recorder);
  // Refusal goes by type, not by object: second is a different instance of the same class and
  // still gets no events.
  manager_->RegisterTracker(&second);  // a second Recorder: refused
  EXPECT_TRUE(engine::Log::HistoryContains("has been registered!"));
  manager_->trackEvent("CanShowReward", Parameters{{"canShow", "True"}, {"numCount", "2"}});
  EXPECT_EQ(recorder.seen, std::vector<std::string>{"CanShowReward|groupB"});
  EXPECT_TRUE(second.seen.empty());
  EXPECT_TRUE(engine::Log::HistoryContains("tracker down"));
  EXPECT_TRUE(engine::Log::HistoryContains(
      R"(+++++++++++++++++++++trackEvent:CanShowReward, jsonParams:{"canShow": "True","numCount": "2"})"));
}

TEST_F(Tracking, EachLibraryIsALocalSinkPresentOnlyWithItsKey) {
  // An empty key leaves its library out, and no file is made for it. With two keys filled in, only
  // the usage and marketing files appear.
  manager_->Init({"td-key", "web", "", "af-key", "cn.idiomladder.game", ""});
  manager_->trackEvent("Level", Parameters{{"levelId", "4"}, {"missing", ""}});
  manager_->trackEvent("RewardVideo_ReqeustShow");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "attribution.jsonl"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "behaviour.jsonl"));

  auto usage = Lines(dir_ / "usage.jsonl");
  ASSERT_GE(usage.size(), 5u);
  EXPECT_EQ(usage[1]["call"], "onStart");
  EXPECT_EQ(usage[1]["channelId"], "web");
  EXPECT_EQ(usage[3]["name"], "EnterGame");
  const auto& level = usage[4];
  EXPECT_EQ(level["label"], "groupB");
  // A parameter with an empty value is kept as "" and not left out.
  EXPECT_EQ(level["parameters"], (nlohmann::json{{"levelId", "4"}, {"missing", ""}}));
  // Compares the whole object, so an event sent without parameters must have neither a
  // "parameters" nor a "label" entry.
  EXPECT_EQ(usage[5], (nlohmann::json{{"time", 1798074000000},
                                      {"library", "usage"},
                                      {"call", "onEvent"},
                                      {"name", "RewardVideo_ReqeustShow"}}));
  auto marketing = Lines(dir_ / "marketing.jsonl");
  ASSERT_FALSE(marketing.empty());
  EXPECT_EQ(marketing.back()["name"], "RewardVideo_ReqeustShow");
}

}  // namespace
