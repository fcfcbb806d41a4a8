#pragma once
// A fresh game for each ad test: an engine whose scene holds a scaled canvas with the window layer and
// the toast, its own store file, the log history on, the build's resources, the ad and configuration
// singletons reset, and the analytics events and toasts written down. A second ad source,
// TestAdAdapter (adID "test"), is registered by name beside LocalAdAdapter: its readiness is set by
// the test and it writes down every call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_manager.hpp"
#include "ads/ads_classes.hpp"
#include "ads/local_ad_adapter.hpp"
#include "ads/puzzle_ad_manager.hpp"
#include "ads/reenter_ad.hpp"
#include "config/config_classes.hpp"
#include "config/config_manager.hpp"
#include "config/game_config_manager.hpp"
#include "config/gameplay_pacing.hpp"
#include "config/idiom_config.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/ui_classes.hpp"
#include "player/gameplay_constants.hpp"
#include "player/player_classes.hpp"
#include "support/game_world.hpp"
#include "util/android_bridge.hpp"
#include "windows/ui_classes.hpp"
#include "windows/ui_manager.hpp"

namespace ads_test {

namespace fs = std::filesystem;
using KorvexGames::ad::AdConfig;
using KorvexGames::ad::AdLoadListener;
using KorvexGames::ad::AdManager;
using KorvexGames::ad::AdShowListener;
using KorvexGames::ad::IAdAdapter;
using KorvexGames::ad::LocalAdAdapter;
using KorvexGames::Config::IdiomConfig;

// The second source: what it is asked, in order, into a shared list.
class TestAdAdapter : public engine::ComponentT<TestAdAdapter>, public IAdAdapter {
 public:
  static inline std::vector<std::string>* calls = nullptr;
  static inline std::vector<TestAdAdapter*> live;

  TestAdAdapter() { live.push_back(this); }
  ~TestAdAdapter() override { std::erase(live, this); }

  void Note(const std::string& what) {
    if (calls) calls->push_back(config_.appID + " " + what);
  }
  void init(const std::string& appID, const std::string&, const AdConfig& config) override {
    config_ = config;
    Note("init " + appID);
  }
  void preloadRewardVideoAd(bool, std::shared_ptr<AdLoadListener>, bool ignore) override {
    Note(std::string("preloadReward") + (ignore ? " ignoreReady" : ""));
  }
  void preloadInterstitialAd(int w, int h, bool, std::shared_ptr<AdLoadListener>, bool ignore) override {
    Note("preloadInterstitial " + std::to_string(w) + "x" + std::to_string(h) +
         (ignore ? " ignoreReady" : ""));
  }
  void hideBanner() override { Note("hideBanner"); }
  void showBannerAd(int, int, bool, std::shared_ptr<AdShowListener>) override { Note("showBanner"); }
  void showInterstitialAd(std::shared_ptr<AdShowListener> l, const std::string& position) override {
    Note("showInterstitial " + position);
    l->onAdShow("iid");
    l->onClose("iid");
  }
  void showRewardVideo(std::shared_ptr<AdShowListener> l, const std::string& position) override {
    Note("showReward " + position);
    l->onAdShow("rid");
    l->onComplete("rid");
    l->onClose("rid");
  }
  bool canShowRewardAd() override {
    Note("canShowReward");
    return rewardReady;
  }
  bool canShowInterstitialAd() override {
    Note("canShowInterstitial");
    return interstitialReady;
  }
  void showNative(float x, float y, float w, float h, const std::string& position) override {
    Note("showNative " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) +
         " " + std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)) + " " +
         position);
  }
  void hideNative() override { Note("hideNative"); }
  void showSplash() override { Note("showSplash"); }
  const AdConfig* getConfig() const override { return &config_; }

  bool rewardReady = false;
  bool interstitialReady = false;

 private:
  AdConfig config_;
};

// An ad source of kind switches, named by appID so that two sources of one class tell apart.
inline AdConfig Source(const std::string& adID, const std::string& appID, bool all = true) {
  AdConfig c;
  c.adID = adID;
  c.appID = appID;
  c.enableReward = c.enableInterstitial = c.enableBanner = c.enableNative = all;
  c.enableSplash = false;
  c.rewardID = "r_" + appID;
  c.interstitialID = "i_" + appID;
  c.splashID = "s_" + appID;
  c.extraInfo = "loadSeconds=1;failRate=0";
  return c;
}

class AdsFixture : public test_support::GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    if (getenv("ADS_TEST_VERBOSE")) engine::Log::SetConsoleLevel(engine::LogType::Information);
    engine::Log::SetHistoryLimit(5000);
    engine::Log::ClearHistory();
    auto& registry = engine::ClassRegistry::Get();
    if (!registry.Find<TestAdAdapter>())
      registry.Register<TestAdAdapter>("ads_tests", "KorvexGames.ad.TestAdAdapter");
    ResetSingletons();
    TestAdAdapter::calls = &calls;
    // The analytics events ("name key=value ...") and the toasts are written down, not sent or shown;
    // the managers start as each test says.
    recorder.held = {"track", "tips", "startManagers"};
    recorder.sinks = {{"track", &events}, {"tips", &tips}};

    auto scene = std::make_unique<engine::Node>("Scene");
    scene->SetPivot({0, 0});
    scene->SetSizeDelta({1080, 1920});
    canvas = scene->CreateChild("Canvas");
    canvas->SetPivot({0, 0});
    canvas->AddComponent<engine::CanvasScaler>();
    world->SetScene(std::move(scene));
    layer = canvas->CreateChild("Windows");
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetSizeDelta({0, 0});
    windows = layer->AddComponent<UIManager>();
    windows->Init();
  }

  void TearDown() override {
    ResetSingletons();
    GameWorld::TearDown();
    TestAdAdapter::calls = nullptr;
  }

  static void ResetSingletons() { ResetRun(); }

  // A new start of the game's managers: the live ones go, the single instances are forgotten.
  void Restart() {
    for (auto* c : korvex::detail::FindLiveComponents<AdManager>()) c->node()->Destroy();
    for (auto* c : korvex::detail::FindLiveComponents<KorvexGames::ad::ReenterAd>()) c->node()->Destroy();
    for (auto* c : korvex::detail::FindLiveComponents<PuzzleADManager>()) c->node()->Destroy();
    world->FlushDestroyed();
    ResetSingletons();
    TestAdAdapter::live.clear();
  }

  // A record with the given sources; the rest as the configuration defaults.
  static std::shared_ptr<IdiomConfig> Record(std::vector<AdConfig> sources) {
    auto c = std::make_shared<IdiomConfig>();
    c->adConfigs = std::move(sources);
    return c;
  }
  AdManager* Init(std::shared_ptr<IdiomConfig> config) {
    AdManager* ads = AdManager::Instance();
    ads->InitAd(config->adConfigs, config);
    return ads;
  }
  TestAdAdapter* Test(size_t i) const {
    return i < TestAdAdapter::live.size() ? TestAdAdapter::live[i] : nullptr;
  }
  LocalAdAdapter* Local() const {
    auto found = korvex::detail::FindLiveComponents<LocalAdAdapter>();
    return found.empty() ? nullptr : found.front();
  }

  void Run(float seconds) {
    const float frame = 1.f / 60.f;
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) world->Step(frame);
  }
  int Count(const std::vector<std::string>& list, const std::string& prefix) const {
    int n = 0;
    for (const auto& s : list)
      if (s.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  static int CountLog(const std::string& needle) { return CountLogs(needle); }

  engine::Node* canvas = nullptr;
  engine::Node* layer = nullptr;
  UIManager* windows = nullptr;
  std::vector<std::string> calls, events, tips;
  bool online = true;
};

}  // namespace ads_test
