// The ad manager and the composite over two sources found by name: readiness counts, the preload
// schedule, the wrapped close, the splash and re-enter splash, the native rectangle, the composite's
// choice of source, the counters and the stored first source.
#include "ads/ad_manager.hpp"

#include <thread>

#include "ads_fixture.hpp"
#include "util/my_application.hpp"

namespace ads_test {
namespace {

using AdManagerTest = AdsFixture;

// numCount is the length of the current run of equal answers: it grows while the answer repeats
// and starts again at 1 when the answer changes.
TEST_F(AdManagerTest, ReadinessRunsCountOneTwoThenOne) {
  AdManager* ads = Init(Record({Source("test", "A")}));
  ASSERT_TRUE(Test(0));
  // Drops whatever was recorded during start-up, because the whole list is compared at the end.
  events.clear();
  EXPECT_FALSE(ads->canShowRewardAd(true));
  EXPECT_FALSE(ads->canShowRewardAd(true));
  Test(0)->rewardReady = true;
  // The first ready answer starts a new run at 1; isRewardReady then raises it to 2 without
  // sending an event, which is why the list below has no "canShow=True numCount=2" for the reward.
  EXPECT_TRUE(ads->canShowRewardAd(true));
  EXPECT_TRUE(ads->isRewardReady()) << "no event, but it counts";
  EXPECT_EQ(ads->rewardShowCount, 2);
  // Interstitials keep a run of their own, so this one starts at 1 although the reward run stands
  // at 2.
  EXPECT_FALSE(ads->canShowInterstitialAd());
  EXPECT_FALSE(ads->canShowInterstitialAd());
  Test(0)->interstitialReady = true;
  EXPECT_TRUE(ads->canShowInterstitialAd());
  EXPECT_EQ(
      events,
      (std::vector<std::string>{
          "CanShowReward canShow=False numCount=1", "CanShowReward canShow=False numCount=2",
          "CanShowReward canShow=True numCount=1", "CanShowInterstitial canShow=False numCount=1",
          "CanShowInterstitial canShow=False numCount=2", "CanShowInterstitial canShow=True numCount=1"}));
}

// Every call must be harmless while no source has been set up, including a show with a null
// listener.
TEST_F(AdManagerTest, BeforeInitAdNothingIsReadyAndNothingShows) {
  AdManager* ads = AdManager::Instance();
  EXPECT_FALSE(ads->canShowRewardAd(true));
  EXPECT_FALSE(ads->canShowInterstitialAd());
  ads->ShowRewardBasedVideoWithKey(nullptr, "Wheel");
  ads->showSplash();
  // The show counter is raised by the request itself, not by a video that really played.
  EXPECT_EQ(store.GetInt(AdManager::kRewardShowCountKey), 1) << "counted all the same";
  ads->InitAd({}, Record({}));
  EXPECT_FALSE(ads->adAdapterInstance) << "an empty source list sets nothing up";
  EXPECT_FALSE(store.HasKey(AdManager::kConfigKey));
}

TEST_F(AdManagerTest, PreloadsRepeatOnTheIntervalOrRunOnceForZero) {
  for (int interval : {0, 4}) {
    SCOPED_TRACE(interval);
    // Each interval gets a new manager; otherwise the repeating schedule of one round could add
    // calls to the next.
    Restart();
    calls.clear();
    auto record = Record({Source("test", "A")});
    record->adLoadInterval = interval;
    Init(record);
    Run(10);
    const int expected = interval == 0 ? 1 : 3;  // at 0 s, 4 s and 8 s
    // Count matches prefixes, so a preload that carries "ignoreReady" would be included too. For
    // an interval of 4 the next round would fall at 12 s, beyond the 10 s that are run.
    EXPECT_EQ(Count(calls, "A preloadReward"), expected);
    EXPECT_EQ(Count(calls, "A preloadInterstitial 1080x1920"), expected);
  }
}

// TestAdAdapter reports show and close from inside its show call, so the whole sequence is
// finished when the manager's call returns and no frames have to run.
TEST_F(AdManagerTest, WrappedCloseCallsTheCallerFirstWithTheSameId) {
  auto record = Record({Source("test", "A")});
  record->preloadAdAfterClose = true;
  // With 0 the schedule does not repeat, so the preloads listed below can only come from the
  // closes.
  record->adLoadInterval = 0;
  AdManager* ads = Init(record);
  Test(0)->rewardReady = Test(0)->interstitialReady = true;
  calls.clear();
  auto listener = std::make_shared<AdShowListener>();
  listener->onCloseListener = [this](const std::string& id) { calls.push_back("caller close " + id); };
  ads->ShowRewardBasedVideoWithKey(listener, "Wheel");
  // The caller's close runs before the reload and receives the source's own id, "rid". The reload
  // carries ignoreReady, as the source still reports itself ready at that moment.
  EXPECT_EQ(calls, (std::vector<std::string>{"A canShowReward", "A showReward Wheel", "caller close rid",
                                             "A preloadReward ignoreReady"}));
  calls.clear();
  // Without a caller's listener the close must still lead to the preload.
  ads->ShowInterstitialWithKey(nullptr, "OverLevel");
  EXPECT_EQ(calls, (std::vector<std::string>{"A canShowInterstitial", "A showInterstitial OverLevel",
                                             "A preloadInterstitial 1080x1920 ignoreReady"}));
  EXPECT_EQ(CountLog("preload after close!"), 1) << "the interstitial only";
  EXPECT_EQ(CountLog("shouldPreloadAfterClose:True"), 2);
  EXPECT_EQ(store.GetInt(AdManager::kRewardShowCountKey), 1);
  EXPECT_EQ(store.GetInt(AdManager::kInterstitialShowCountKey), 1);
  EXPECT_EQ(Count(events, "RewardVideo_ReqeustShow"), 1);
  EXPECT_EQ(Count(events, "Interstitial_RequestShow"), 1);
}

// Both kinds are preloaded, interstitial first, before the source is asked whether it is ready. In
// the show call, with both switches on, there is still only one round of preloads.
TEST_F(AdManagerTest, ThePreloadSwitchesBeforeShowAndBeforeCheck) {
  auto record = Record({Source("test", "A")});
  record->adLoadInterval = 0;
  record->preloadAdBeforeShow = true;
  record->preloadBeforeCheck = true;
  AdManager* ads = Init(record);
  calls.clear();
  ads->canShowRewardAd(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"A preloadInterstitial 1080x1920", "A preloadReward",
                                             "A canShowReward"}));
  calls.clear();
  ads->ShowRewardBasedVideoWithKey(nullptr, "BuyLive");
  EXPECT_EQ(calls, (std::vector<std::string>{"A preloadInterstitial 1080x1920", "A preloadReward",
                                             "A canShowReward"}))
      << "not ready: the composite shows nothing";
}

// Only the first source decides about the splash: the second one has it enabled, yet no splash
// appears, no ReenterAd is made and the application gets no listener.
TEST_F(AdManagerTest, FirstSourceWithoutSplashShowsNoneAndRegistersNoListener) {
  auto local = Source("local", "L");
  local.enableSplash = true;
  auto first = Source("test", "A");
  first.enableSplash = false;
  Init(Record({first, local}));
  Run(0.2f);
  ASSERT_TRUE(Local());
  EXPECT_FALSE(Local()->fullScreenAd());
  EXPECT_TRUE(korvex::detail::FindLiveComponents<KorvexGames::ad::ReenterAd>().empty());
  auto app =
      std::dynamic_pointer_cast<MyApplication>(AndroidBridge::Get().FindClass(MyApplication::kJavaName));
  ASSERT_TRUE(app);
  EXPECT_FALSE(app->listener());
}

TEST_F(AdManagerTest, SplashAtStartAndOnEveryReturnToTheForeground) {
  auto local = Source("local", "L");
  local.enableSplash = true;
  AdManager* ads = Init(Record({local}));
  ASSERT_TRUE(Local());
  EXPECT_TRUE(ads->isFirstShowSplash);
  ASSERT_TRUE(Local()->fullScreenAd());
  EXPECT_EQ(Local()->fullScreenAd()->name(), "Splash");
  // 3.2 s is a little more than the splash's 3 s, which leaves room for the frame in which it
  // goes.
  Run(3.2f);
  EXPECT_FALSE(Local()->fullScreenAd()) << "the splash goes by itself after 3 s";

  auto app =
      std::dynamic_pointer_cast<MyApplication>(AndroidBridge::Get().FindClass(MyApplication::kJavaName));
  ASSERT_TRUE(app->listener()) << "ReenterAd registered its listener on its first frame";
  for (int i = 0; i < 2; ++i) {
    // Joining the thread first makes the next check meaningful: the notification has been
    // delivered in full, and still no splash exists until the main loop runs a frame.
    std::thread([] { AndroidBridge::Get().NotifyForeground(); }).join();  // the platform's own thread
    EXPECT_FALSE(Local()->fullScreenAd()) << "nothing happens off the main thread";
    Run(0.05f);
    ASSERT_TRUE(Local()->fullScreenAd());
    // Each splash has to expire before the next round, or the check that none is up would fail.
    Run(3.2f);
  }
  EXPECT_EQ(CountLog("SplashApplicationStateListener onForeground"), 2);
}

// Start-up order across two runs: InitAd writes the first source to the store, and the next run's
// PreProcess reads it back before any configuration has arrived.
TEST_F(AdManagerTest, StoredFirstSourceFeedsThePreSplashHookAtTheNextStart) {
  auto first = Source("test", "A");
  first.enableSplash = true;
  first.enableReenterAd = false;
  Init(Record({first, Source("local", "L")}));
  const std::string stored = store.GetString(AdManager::kConfigKey);
  EXPECT_NE(stored.find("\"splashID\":\"s_A\""), std::string::npos) << stored;
  EXPECT_EQ(Count(calls, "A showSplash"), 1);
  EXPECT_TRUE(korvex::detail::FindLiveComponents<KorvexGames::ad::ReenterAd>().empty())
      << "re-enter switched off";

  Restart();
  std::vector<std::string> splashes;
  AdManager* next = AdManager::Instance();
  // The hook is set before PreProcess, which calls it with the stored splash id. InitAd is not
  // called in this run, so "s_A" can only come from the store.
  next->SetPreSplashAction([&](const std::string& id) { splashes.push_back(id); });
  next->PreProcess();
  EXPECT_EQ(splashes, std::vector<std::string>{"s_A"});
  ASSERT_TRUE(next->firstAdConfig);
  EXPECT_EQ(next->firstAdConfig->adID, "test");

  // A stored text that cannot be parsed is logged once and leaves firstAdConfig null, so start-up
  // goes on without it.
  store.SetString(AdManager::kConfigKey, "{broken");
  Restart();
  AdManager::Instance()->PreProcess();
  EXPECT_FALSE(AdManager::Instance()->firstAdConfig);
  EXPECT_EQ(CountLog("解析本地广告配置出错"), 1);
}

TEST_F(AdManagerTest, NativeRectangleInScreenPixels) {
  // The input is the rectangle's centre measured from the bottom, the result its top left corner
  // measured from the top: left is 540 - 300 = 240 and top is 1920 - 700 - 150 = 1070.
  auto p = AdManager::PlaceNative(540, 700, 600, 300, 1080, 1920);
  EXPECT_EQ(p.left, 240);
  EXPECT_EQ(p.top, 1920 - 700 - 150);
  EXPECT_EQ(p.width, 600);
  EXPECT_EQ(p.height, 300);
  // Sizes lose their fraction before they are halved: 301.7 becomes 301 and its half 150, 99.9
  // becomes 99 and its half 49, giving left 390 and top 911.
  auto odd = AdManager::PlaceNative(540.f, 960.f, 301.7f, 99.9f, 1080, 1920);
  EXPECT_EQ(odd.width, 301);
  EXPECT_EQ(odd.height, 99);
  EXPECT_EQ(odd.left, 1080 - 540 - 150) << "whole-number halves";
  EXPECT_EQ(odd.top, 1920 - 960 - 49);

  AdManager* ads = Init(Record({Source("test", "A")}));
  engine::Node* rect = canvas->CreateChild("NativeRect");
  rect->SetAnchors({0.5f, 0}, {0.5f, 0});
  rect->SetAnchoredPosition({0, 700});
  rect->SetSizeDelta({600, 300});
  Run(0.05f);
  calls.clear();
  // The same rectangle as in the first example, now with 10 as the second argument: the corner
  // moves from 240,1070 to 250,1080 and each side is 10 shorter.
  ads->showNative(rect, 10, 0, "Native_GameEnd");
  EXPECT_EQ(calls, std::vector<std::string>{"A showNative 250,1080 590x290 Native_GameEnd"});
  ads->hideNative();
  EXPECT_EQ(calls.back(), "A hideNative");

  engine::Node* loose = world->persistentRoot()->CreateChild("NoCanvas");
  calls.clear();
  ads->showNative(loose, 0, 0, "AdBubble");
  EXPECT_TRUE(calls.empty()) << "no canvas above: no native ad";
}

// The record mixes a source without rewarded or native ads, a name without a class and two full
// sources, so that each choice has something to skip.
TEST_F(AdManagerTest, CompositePicksTheFirstReadySourceAndAsksOnlyServingOnes) {
  auto noReward = Source("test", "A");
  noReward.enableReward = false;
  noReward.enableNative = false;
  auto B = Source("test", "B");
  auto C = Source("test", "C");
  AdManager* ads = Init(Record({noReward, Source("nope", "X"), B, C}));
  EXPECT_EQ(CountLog("AdAdapter is Null![adID=nope]"), 1);
  ASSERT_EQ(ads->composite()->adAdapters.size(), 3u);
  // Adapters are listed in the order they were made. The unknown "nope" made none, so index 2 is
  // C.
  Test(2)->rewardReady = true;  // C only
  calls.clear();
  ads->ShowRewardBasedVideoWithKey(nullptr, "OpenRed");
  EXPECT_EQ(calls, (std::vector<std::string>{"B canShowReward", "C canShowReward", "C showReward OpenRed"}))
      << "A does not serve rewarded videos and is never asked";
  calls.clear();
  // Hiding the banner goes to all three, while hiding the native ad reaches B alone, the first
  // source that serves it. The banner is shown by A, the first with banners enabled.
  ads->hideBanner();
  ads->hideNative();
  ads->showBannerAd();
  EXPECT_EQ(calls, (std::vector<std::string>{"A hideBanner", "B hideBanner", "C hideBanner", "B hideNative",
                                             "A showBanner"}));
  EXPECT_EQ(CountLog("Initialize Ad:nope"), 1);
}

// Neither adID leads to an adapter, the second having a trailing space. The composite is still
// created, and with an empty list it answers false.
TEST_F(AdManagerTest, AListWithoutAnyAdapterIsNeverReady) {
  AdManager* ads = Init(Record({Source("nope", "X"), Source("Local ", "Y")}));
  ASSERT_TRUE(ads->composite());
  EXPECT_TRUE(ads->composite()->adAdapters.empty());
  EXPECT_FALSE(ads->canShowRewardAd(false));
  EXPECT_FALSE(ads->canShowInterstitialAd());
  ads->ShowRewardBasedVideoWithKey(nullptr, "Wheel");  // nothing to show it, nothing breaks
  Run(5);
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

// A banner request made too early is remembered in needShowBanner and carried out by InitAd.
// hideBanner clears the flag as well as the banner.
TEST_F(AdManagerTest, ABannerAskedForBeforeTheConfigurationIsShownByInitAd) {
  AdManager* ads = AdManager::Instance();
  ads->showBannerAd();
  EXPECT_TRUE(ads->needShowBanner);
  auto record = Record({Source("local", "house")});
  Init(record);
  ASSERT_TRUE(Local());
  EXPECT_TRUE(Local()->banner());
  ads->hideBanner();
  EXPECT_FALSE(ads->needShowBanner);
  // The banner's removal is checked after a few frames, not right after the call.
  Run(0.05f);
  EXPECT_FALSE(Local()->banner());
}

}  // namespace
}  // namespace ads_test
