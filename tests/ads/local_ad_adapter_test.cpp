// The house-ad source: loading time and failure rate from extraInfo, the rewarded video's 15-second
// countdown before its close button, the interstitial closable after 3 s, the banner and native card.
#include "ads/local_ad_adapter.hpp"

#include "ads_fixture.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text.hpp"

namespace ads_test {
namespace {

// Starts the ad manager on one house source and checks when its ads load, when they may be closed
// and which listeners are told. Start takes the settings text, Run lets time pass, and the tests
// then read the adapter directly. Listeners made by Recorder all write to `shown`, so that list
// also proves the order of the calls.
class LocalAdAdapterTest : public AdsFixture {
 protected:
  // The settings go into the record before Init, which starts from that record. After a Restart
  // the tests call this again instead of keeping the old pointer.
  LocalAdAdapter* Start(const std::string& extraInfo, int loadTimeout = 0) {
    auto source = Source("local", "house");
    source.extraInfo = extraInfo;
    source.loadTimeout = loadTimeout;
    auto record = Record({source});
    record->adLoadInterval = 0;  // one preload each, by hand after that
    ads = Init(record);
    return Local();
  }
  // Each call adds one line such as "cp show i_house". The callbacks hold a plain `this`, so they
  // must not run after the fixture is gone.
  std::shared_ptr<AdShowListener> Recorder(const std::string& who) {
    auto l = std::make_shared<AdShowListener>();
    l->onAdShowListener = [this, who](const std::string& id) { shown.push_back(who + " show " + id); };
    l->onCompleteListener = [this, who](const std::string& id) { shown.push_back(who + " complete " + id); };
    l->onCloseListener = [this, who](const std::string& id) { shown.push_back(who + " close " + id); };
    l->onErrorListener = [this, who](const std::string& id, const std::string& m) {
      shown.push_back(who + " error " + id + " " + m);
    };
    return l;
  }
  void SavePicture(engine::OffscreenRenderer* screen, const std::string& name) {
    const fs::path out = fs::path(IDIOM_BINARY_DIR) / "screens" / name;
    fs::create_directories(out.parent_path());
    EXPECT_TRUE(screen->SavePNG(out));
  }
  AdManager* ads = nullptr;
  std::vector<std::string> shown;
};

TEST_F(LocalAdAdapterTest, LoadTakesItsTimeAndFailsAtItsRate) {
  LocalAdAdapter* local = Start("loadSeconds=2;failRate=0");
  ASSERT_TRUE(local);
  EXPECT_FLOAT_EQ(local->loadSeconds, 2);
  // 1.9 s falls just short of the 2 s load; the next 0.2 s makes 2.1 and passes it.
  Run(1.9f);
  EXPECT_FALSE(local->canShowRewardAd());
  Run(0.2f);
  EXPECT_TRUE(local->canShowRewardAd());
  EXPECT_TRUE(local->canShowInterstitialAd());
  EXPECT_EQ(CountLog("AdLoadListener onSuccess codeID:r_house"), 1);

  Restart();
  local = Start("loadSeconds=0.5;failRate=1");
  Run(1);
  EXPECT_FALSE(local->canShowRewardAd());
  EXPECT_EQ(CountLog("AdLoadListener onError codeID:r_house, message:no fill"), 1);

  Restart();
  // The run before failed its loads too and can have logged the same i_house line, which would
  // spoil the count of one.
  engine::Log::ClearHistory();
  local = Start("loadSeconds=5", 2);  // a load time limit shorter than the load
  // 2.1 s is past the limit of 2 but well short of the 5 s load, so the limit causes the failure.
  Run(2.1f);
  EXPECT_FALSE(local->canShowRewardAd());
  EXPECT_EQ(CountLog("codeID:i_house, message:no fill"), 1);

  Restart();
  // A word for a number, a rate of 3 and an unknown key give one warning each, and both fields
  // keep their defaults, 1 and 0.
  local = Start("loadSeconds=abc;failRate=3;colour=red");
  EXPECT_FLOAT_EQ(local->loadSeconds, 1);
  EXPECT_FLOAT_EQ(local->failRate, 0);
  EXPECT_EQ(CountLog("has an unreadable part"), 3);
}

TEST_F(LocalAdAdapterTest, RewardedVideoCountsDownFifteenSecondsThenCloses) {
  auto renderer = std::make_unique<engine::OffscreenRenderer>();
  // The world takes ownership on the next line; this plain pointer serves only while the renderer
  // is installed.
  engine::OffscreenRenderer* screen = renderer.get();
  world->SetRenderer(std::move(renderer));
  LocalAdAdapter* local = Start("loadSeconds=1;failRate=0");
  Run(1.1f);
  ASSERT_TRUE(ads->canShowRewardAd(false));
  ads->ShowRewardBasedVideoWithKey(Recorder("video"), "Wheel");
  ASSERT_TRUE(local->fullScreenAd());
  EXPECT_FALSE(local->canShowRewardAd()) << "the shown ad is used up";
  EXPECT_EQ(shown, std::vector<std::string>{"video show r_house"});
  Run(5);
  auto* countdown = local->fullScreenAd()->Find("Countdown")->GetComponent<engine::Text>();
  // 15 s less the 5 already run leaves 10.
  EXPECT_EQ(countdown->text(), "10秒");
  EXPECT_FALSE(local->closeButton());
  SavePicture(screen, "ad_reward_video.png");
  world->SetRenderer(nullptr);  // the rest needs no pictures
  // 5 + 9.9 is 14.9 s, still inside the countdown; the following 0.2 s ends it at 15.1.
  Run(9.9f);
  EXPECT_FALSE(local->closeButton()) << "no way out before the end";
  Run(0.2f);
  ASSERT_TRUE(local->closeButton());
  EXPECT_EQ(shown.back(), "video complete r_house");
  ASSERT_TRUE(world->TapNode(local->closeButton()));
  Run(0.05f);
  EXPECT_FALSE(local->fullScreenAd());
  EXPECT_EQ(shown, (std::vector<std::string>{"video show r_house", "video complete r_house",
                                             "video close r_house"}));
}

TEST_F(LocalAdAdapterTest, InterstitialClosesAfterThreeSecondsBannerAndNativeCard) {
  auto renderer = std::make_unique<engine::OffscreenRenderer>();
  engine::OffscreenRenderer* screen = renderer.get();
  world->SetRenderer(std::move(renderer));
  LocalAdAdapter* local = Start("loadSeconds=1;failRate=0");
  Run(1.1f);
  ads->ShowInterstitialWithKey(Recorder("cp"), "OverLevel");
  ASSERT_TRUE(local->fullScreenAd());
  Run(1);
  SavePicture(screen, "ad_interstitial.png");
  EXPECT_LT(screen->ReadCanvas({20, 20}).r, 0.3f) << "the ad covers the screen in ink";
  EXPECT_FALSE(local->closeButton());
  // With the 1 s already run this makes 3.1, just past the wait of 3 s.
  Run(2.1f);
  ASSERT_TRUE(local->closeButton());
  // No Run comes before `shown` is compared, so the close listener has to be told within this
  // call.
  local->CloseFullScreen();
  EXPECT_EQ(shown, (std::vector<std::string>{"cp show i_house", "cp close i_house"})) << "no complete";

  local->showBannerAd(0, 0, false, Recorder("banner"));
  ASSERT_TRUE(local->banner());
  EXPECT_FLOAT_EQ(local->banner()->worldPosition().y, 0) << "a strip at the bottom";
  // Left, top, width and height: the card spans x 240 to 840 and, counted from the bottom, y 1220
  // to 1620.
  local->showNative(240, 300, 600, 400, "AdBubble");
  ASSERT_TRUE(local->native());
  EXPECT_FLOAT_EQ(local->native()->worldPosition().x, 240);
  EXPECT_FLOAT_EQ(local->native()->worldPosition().y, 1920 - 300 - 400) << "y counted from the top";
  Run(0.05f);
  // (540, 1420) is the middle of that card.
  const engine::Color card = screen->ReadCanvas({540, 1920 - 500});
  EXPECT_GT(card.r, 0.9f) << "the rice-paper card where it was asked";
  local->hideBanner();
  local->hideNative();
  Run(0.05f);
  EXPECT_FALSE(local->banner());
  EXPECT_FALSE(local->native());
}

}  // namespace
}  // namespace ads_test
