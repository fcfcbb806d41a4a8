// The rewarded-video request's three tips and the between-level pacing with the configuration defaults.
#include "ads/puzzle_ad_manager.hpp"

#include "ads/between_level_ad.hpp"
#include "ads_fixture.hpp"

namespace ads_test {
namespace {

// Checks which tip or reward a video request ends in, and at which level ends an ad is asked for.
// The first fixture installs one test source, not ready at first, and a network check that follows
// `online`. The pacing fixture builds on it and finds the ad requests by their log lines. The
// interval they follow is shared static state, so each pacing test sets it up before counting
// level ends.
class RewardVideoTest : public AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    auto record = Record({Source("test", "A")});
    record->adLoadInterval = 0;
    Init(record);
    puzzleAds = PuzzleADManager::Instance();
    // Read at each request, so a test can cut the network for a single attempt.
    puzzleAds->networkReachable = [this] { return online; };
  }
  PuzzleADManager* puzzleAds = nullptr;
};

TEST_F(RewardVideoTest, TipsByFailureCountAndNetworkThenAReadyVideoResets) {
  int rewarded = 0;
  auto reward = [&] { ++rewarded; };
  const std::string later = "视频还没准备好，请稍后再试";
  const std::string network = "连接失败，请检查您的网络";
  const std::string restart = "视频还没准备好，请尝试重启游戏";
  for (int i = 1; i <= 6; ++i) {
    // Only the second attempt is offline. It gets the network tip but still counts as a failure,
    // so the restart tip starts at the fifth attempt, after only three "later" tips.
    online = i != 2;
    puzzleAds->ShowRewardVideo("BuyLive", reward);
  }
  EXPECT_EQ(tips, (std::vector<std::string>{later, network, later, later, restart, restart}));
  EXPECT_EQ(puzzleAds->failedShowCount, 6);
  EXPECT_EQ(rewarded, 0);

  Test(0)->rewardReady = true;
  // The failed requests above may have left events, and the list below is compared whole.
  events.clear();
  puzzleAds->ShowRewardVideo("BuyLive", reward);
  EXPECT_EQ(rewarded, 1) << "the reward runs when the video closes";
  EXPECT_EQ(puzzleAds->failedShowCount, 0);
  EXPECT_EQ(events,
            (std::vector<std::string>{"CanShowReward canShow=True numCount=1", "RewardVideo_ReqeustShow"}));
  EXPECT_EQ(Count(calls, "A showReward BuyLive"), 1);

  Test(0)->rewardReady = false;
  tips.clear();
  puzzleAds->ShowRewardVideo("Wheel", nullptr);
  EXPECT_EQ(tips, std::vector<std::string>{later}) << "the count started again";
}

TEST_F(RewardVideoTest, ATipsCountOfOneGoesStraightToRestart) {
  auto config = std::make_shared<IdiomConfig>();
  config->rewardADTipsCount = 1;
  // The first failure brings the count to 1, which already reaches this limit.
  KorvexGames::Config::ConfigManager<IdiomConfig>::Instance().config = config;
  puzzleAds->ShowRewardVideo("OpenRed", nullptr);
  EXPECT_EQ(tips, std::vector<std::string>{"视频还没准备好，请尝试重启游戏"});
}

class PacingTest : public RewardVideoTest {
 protected:
  // Level ends until `ends`, giving the level numbers at which an ad was asked for.
  std::vector<int> AdLevels(int ends) {
    // The log is counted before and after each level end, so older lines do not matter. Levels are
    // numbered from 1 in each call.
    std::vector<int> at;
    for (int level = 1; level <= ends; ++level) {
      const int before = CountLog("IntervalSHow");
      BetweenLevelAd::CPADCount();
      if (CountLog("IntervalSHow") > before) at.push_back(level);
    }
    return at;
  }
  float& balance = recorder.balance;
};

TEST_F(PacingTest, BelowTheThresholdEveryThirdLevelEndAnInterstitial) {
  recorder.held.insert("balance");
  balance = 97.9f;
  GameplayPacing::UpdateCpLevelInterval();  // as the configuration's arrival does
  EXPECT_EQ(GameplayConstants::cpLevelInterval, 3);
  events.clear();
  EXPECT_EQ(AdLevels(9), (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(Count(events, "Interstitial_RequestShow"), 3);
  EXPECT_EQ(Count(events, "CanShowReward"), 0);
}

TEST_F(PacingTest, AtTheThresholdEveryLevelEndAboutHalfRewardedVideos) {
  recorder.held.insert("balance");
  // The threshold itself counts as reached: 98 gives an interval of 1, while 97.9 gave 3.
  balance = 98;
  GameplayConstants::probabilityInterval = 0.5f;
  GameplayPacing::UpdateCpLevelInterval();
  EXPECT_EQ(GameplayConstants::cpLevelInterval, 1);
  // A fixed seed keeps the split the same in each run; the tolerance below allows about 80 to 120
  // videos in 200.
  engine::Random::InitState(7);
  events.clear();
  EXPECT_EQ(AdLevels(200).size(), 200u);
  const int videos = Count(events, "CanShowReward");
  const int interstitials = Count(events, "Interstitial_RequestShow");
  EXPECT_EQ(videos + interstitials, 200);
  EXPECT_NEAR(videos / 200.0, 0.5, 0.1);
  EXPECT_EQ(Count(events, "RewardVideo_ReqeustShow"), 0) << "no video was ready: tips instead, no reward";
}

TEST_F(PacingTest, WithoutAnIntervalTheFirstLevelEndAsksThenTheDefaultsPace) {
  // With 0 the first level end asks at once; after that the interval is 3, hence 1, 4 and 7.
  GameplayConstants::cpLevelInterval = 0;  // the configuration has not arrived
  recorder.held.insert("balance");
  EXPECT_EQ(AdLevels(7), (std::vector<int>{1, 4, 7})) << "the defaults: every third level end";
}

}  // namespace
}  // namespace ads_test
