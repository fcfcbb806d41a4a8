#pragma once
// The one entry point for ads: it owns the composite adapter built from the configuration's ad sources
// and adds what is the same for every source: the repeating preloads (every adLoadInterval seconds, or
// once for 0), the preloads before a show, after a close and before a readiness check (each a switch of
// the configuration), the show counters "InterstitialShowCount" / "RewardShowCount", the readiness
// events with their run counts, the native-ad rectangle in screen pixels, the splash at start and on
// every return to the foreground, and the banner.
//
//   AdManager::Instance()->PreProcess();                  // first of all managers at start-up
//   AdManager::Instance()->InitAd(config->adConfigs, config);   // when the configuration arrives
//   AdManager::Instance()->ShowRewardBasedVideoWithKey(listener, "BuyLive");
//
// Before InitAd there is no adapter: readiness is false and shows do nothing. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/composite_ad_adapter.hpp"
#include "config/i_game_config.hpp"
#include "util/games_singleton_component.hpp"

namespace engine {
class CanvasScaler;
class Node;
}  // namespace engine

namespace KorvexGames::ad {

class AdManager : public Singleton::SingletonComponent<AdManager> {
 public:
  static constexpr const char* kConfigKey = "ADManagerConfig";
  static constexpr const char* kInterstitialShowCountKey = "InterstitialShowCount";
  static constexpr const char* kRewardShowCountKey = "RewardShowCount";

  AdManager() = default;

  void PreProcess();
  void SetPreSplashAction(std::function<void(const std::string&)> action) {
    preSplashAction = std::move(action);
  }
  void InitAd(const std::vector<AdConfig>& adConfigs, std::shared_ptr<Config::IGameConfig> gameConfig);

  void ShowInterstitialWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
  void ShowRewardBasedVideoWithKey(std::shared_ptr<AdShowListener> listener, const std::string& position);
  bool canShowRewardAd(bool trackingEvent);
  bool isRewardReady() { return canShowRewardAd(false); }
  bool canShowInterstitialAd();

  // A native ad over `rect` inset by `bound` pixels; `style` has no effect; without a canvas the first
  // CanvasScaler above `rect` is used (none: no ad).
  void showNative(engine::Node* rect, int bound, int style, const std::string& position,
                  engine::CanvasScaler* canvas = nullptr);
  void hideNative();
  void showSplash();
  void showBannerAd();
  void hideBanner();

  void preloadAd();
  void preloadInterstitialAd();
  void preloadRewardAd();

  // The native rectangle in the adapter's pixels (top and left gaps, whole pixels) for a screen point of
  // the rectangle's centre, its size in pixels and the screen size.
  struct NativePlacement {
    int top = 0, left = 0, width = 0, height = 0;
  };
  static NativePlacement PlaceNative(float x, float y, float width, float height, float screenWidth,
                                     float screenHeight);

  IAdAdapter* adAdapterInstance = nullptr;
  std::shared_ptr<Config::IGameConfig> gameConfig;
  bool needShowBanner = false;
  bool isLastRewardCanShow = false;
  int32_t rewardShowCount = 0;
  bool isLastInterstitialCanShow = false;
  int32_t interstitialShowCount = 0;
  bool isFirstShowSplash = false;
  std::optional<AdConfig> firstAdConfig;
  std::function<void(const std::string&)> preSplashAction;

  // The preload loops started so far, per kind (one each per InitAd).
  int interstitialPreloadLoops = 0;
  int rewardPreloadLoops = 0;

  // The composite the manager owns (null before InitAd).
  CompositeAdAdapter* composite() const { return composite_.get(); }

 private:
  engine::Task PreloadInterstitialLoop();
  engine::Task PreloadRewardLoop();
  void doPreloadInterstitial(bool isIgnoreReady);
  void doPreloadReward(bool isIgnoreReady);
  // The wrapping of step 4 of a show: close and dismiss first call the caller's callback, then preload.
  void WrapAfterClose(AdShowListener& listener, std::function<void()> preload);

  std::unique_ptr<CompositeAdAdapter> composite_;
};

}  // namespace KorvexGames::ad
